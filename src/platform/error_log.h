#pragma once
// The error table's messages and the error log LINTEL.ERR in the current
// directory: one line per failure, appended, never rewritten. Every program
// reports its run-time failures here. A line the log cannot take (a
// read-only directory, a full disk, a lock that never comes) goes to
// standard error, so no failure goes untold and no empty or torn log is
// left behind.
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/environment.h"

namespace alms {

// The error table's message; "Undefined error" for any other number.
std::string errorMessage(int errorNumber);
// "Lintel: ERROR # " + n + " in Line" + loc + " ON " + date + " AT " + time + CR LF
std::string errorLogLine(int errorNumber, int location, const LocalTime& when);
void appendErrorLog(const Environment& env, const Clock& clock, int errorNumber, int location);
// Any other line for the sysop (it ends with CR LF like the error lines).
void appendLogLine(const Environment& env, std::string_view line);

}  // namespace alms
