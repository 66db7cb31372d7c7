/*
 * Appends one line for a failure, made by errorLogLine from the error number, the location and the
 * clock's time, to LINTEL.ERR resolved through the environment.
 */
#include "frame/error_log.h"

#include "frame/session_end.h"
#include "platform/dos_path.h"
#include "platform/files.h"

namespace alms {

void appendErrorLog(const Environment& env, const Clock& clock, int errorNumber, int location) {
  appendToFile(resolveDosPath("LINTEL.ERR", env), errorLogLine(errorNumber, location, clock.now()));
}

}  // namespace alms
