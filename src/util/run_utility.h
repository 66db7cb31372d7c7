#pragma once
// almsedit from start to end: settings, donor table, browser, and the one
// trap that reports failures.
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/environment.h"

namespace alms {

// "No pledges yet": the one line for a missing or empty donor file.
inline constexpr const char* kNoPledgesLine = "No pledges yet: donor.dat is missing or empty";

// Runs the interactive utility in the current directory; returns the exit
// code. Problems found before the browser starts (settings, donor file) are
// one line on standard error and change no file; failures after it are
// shown on the screen, logged in LINTEL.ERR and repeated on standard error
// once the terminal is restored.
int runUtility(const Environment& env, Clock& clock);

}  // namespace alms
