#pragma once
// The sysop's side of a node's console socket: the node's screen shown live
// on the sysop's terminal, the sysop's keys sent to the node as if typed at
// its console. Ctrl-] detaches and leaves the session running.
#include "platform/sysop_terminal.h"

namespace alms {

enum class WatchEnd {
  detached,   // the sysop pressed Ctrl-] (or the watcher was told to stop)
  nodeEnded,  // the door closed the socket: its session is over
};

// The key that detaches: Ctrl-].
inline constexpr uint16_t kDetachKey = 29;

// Runs on a socket from connectConsole (closed at the end) until one of the
// ends. Failure when the socket sends what is not a screen.
WatchEnd watchConsole(int socketFd, SysopTerminal& terminal);

}  // namespace alms
