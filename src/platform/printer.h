#pragma once
// Printer ports: LPT1-LPT3, COM1, COM2 map to ALMS_LPTn / ALMS_COMn: a path
// (appended), "|command" (piped), or unset: the file LPTn.PRN in the
// current directory. A destination that cannot be opened or written throws
// Failure (printer not ready).
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace alms {

// "LPT1" ... "COM2"; anything else is LPT1.
std::string printerPortFor(std::string_view portName);
// Sends the bytes of one print job to the port's destination.
void printBytes(std::string_view portName, std::string_view bytes, const Environment& env,
                int location = 0);

}  // namespace alms
