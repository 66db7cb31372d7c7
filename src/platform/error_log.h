#pragma once
// The error table's messages and the error log LINTEL.ERR in the current
// directory: one line per failure, appended, never rewritten. Every program
// reports its run-time failures here.
#include <string>

#include "platform/clock.h"
#include "platform/environment.h"

namespace alms {

// The error table's message; "Undefined error" for any other number.
std::string errorMessage(int errorNumber);
// "Lintel: ERROR # " + n + " in Line" + loc + " ON " + date + " AT " + time + CR LF
std::string errorLogLine(int errorNumber, int location, const LocalTime& when);
void appendErrorLog(const Environment& env, const Clock& clock, int errorNumber, int location);

}  // namespace alms
