#pragma once
// Opens the sysop's real terminal: the controlling terminal when there is
// one that is not the caller's line, else a headless stand-in.
#include <memory>

#include "platform/sysop_terminal.h"

namespace alms {

// callerFd is the caller line's descriptor, -1 when there is none. A BBS
// that runs the door on a pseudo-terminal makes that terminal the caller's
// line, and then the sysop has no terminal of his own here.
std::unique_ptr<SysopTerminal> openSysopTerminal(int callerFd);

}  // namespace alms
