#pragma once
// Printer ports: LPT1-LPT3, COM1, COM2 map to ALMS_LPTn / ALMS_COMn: a path
// (appended), "|command" (piped), or unset: the file LPTn.PRN in the
// current directory. A destination that cannot be opened or written throws
// Failure (printer not ready).
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/wait_watch.h"

namespace alms {

// "LPT1" ... "COM2"; anything else is LPT1.
std::string printerPortFor(std::string_view portName);
// How long one print job may wait for its destination: a FIFO with no
// reader yet, a device or command that does not take the bytes, a command
// that does not finish. Past it the job is a printer failure (the command
// and whatever it started are stopped).
inline constexpr int64_t kPrintWaitMs = 30000;

// Sends the bytes of one print job to the port's destination. While it
// waits, the watch (when given) runs between tries and may end the wait by
// throwing; a command still running is then stopped.
void printBytes(std::string_view portName, std::string_view bytes, const Environment& env,
                int location = 0, WaitWatch* watch = nullptr, int64_t waitLimitMs = kPrintWaitMs);

}  // namespace alms
