#pragma once
// The caller line the door opens for its port: standard input and output
// with "FD", the descriptor a DOOR32.SYS names, else the COM port's device
// named by ALMS_COMn. A caller whose terminal speaks UTF-8 gets the line
// wrapped to speak it.
#include "dropfile/caller_session.h"
#include "frame/serial.h"
#include "platform/environment.h"

namespace alms {

// The environment and the session must outlive the opener.
SerialService::Opener makeDoorLineOpener(const Environment& env, const CallerSession& session,
                                         bool utf8Caller = false);

}  // namespace alms
