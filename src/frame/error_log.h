#pragma once
// The error log LINTEL.ERR in the current directory: one line per failure,
// appended, never rewritten.
#include "platform/clock.h"
#include "platform/environment.h"

namespace alms {

void appendErrorLog(const Environment& env, const Clock& clock, int errorNumber, int location);

}  // namespace alms
