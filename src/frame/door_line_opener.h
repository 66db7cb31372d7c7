#pragma once
// The caller line the door opens for its port: standard input and output
// with "FD", else the COM port's device named by ALMS_COMn.
#include "frame/serial.h"
#include "platform/environment.h"

namespace alms {

// The environment must outlive the opener.
SerialService::Opener makeDoorLineOpener(const Environment& env);

}  // namespace alms
