#pragma once
// Opens the sysop's real terminal: the controlling terminal when there is
// one that is not the caller's line, else a headless stand-in.
#include <memory>
#include <string>
#include <vector>

#include "platform/sysop_terminal.h"

namespace alms {

// Where the caller may be: descriptors and device paths. A BBS that runs
// the door on a pseudo-terminal (or a getty on a serial line) makes that
// terminal both the controlling terminal and the caller's line; then the
// sysop has no terminal of his own here and the door runs headless.
struct CallerEndpoints {
  std::vector<int> fds;
  std::vector<std::string> devicePaths;
};
std::unique_ptr<SysopTerminal> openSysopTerminal(const CallerEndpoints& caller);
// The same for one descriptor (-1: none).
std::unique_ptr<SysopTerminal> openSysopTerminal(int callerFd);
// True when the descriptor or device is the process's controlling terminal.
bool isControllingTerminalFd(int fd);
bool isControllingTerminalPath(const std::string& path);

}  // namespace alms
