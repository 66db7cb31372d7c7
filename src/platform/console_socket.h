#pragma once
// Where a node's sysop console is published, and how a watcher reaches it:
// a Unix-domain socket "almsgate-node<N>.sock" that only the door's own user
// may use (mode 0600, and the peer's uid checked on both ends).
#include <string>
#include <vector>

#include "platform/environment.h"

namespace alms {

std::string consoleSocketName(int node);
// The socket's directory: ALMS_CONSOLE_DIR, else the given fallback (the
// configuration file's directory for a door, the current one for a watcher).
std::string consoleDirectory(const Environment& env, const std::string& fallback);
std::string consoleSocketPath(const std::string& directory, int node);

// True when the process at the other end of a connected Unix socket runs
// as this process's effective user.
bool peerIsOwnUser(int socketFd);

// Connects to a node's console socket: a non-blocking, close-on-exec
// descriptor, or Failure saying why not (no such socket, no door behind it,
// a door of another user).
int connectConsole(const std::string& path);

// The node numbers whose sockets in the directory accept a connection, in
// order; stale sockets of doors that are gone are left out.
std::vector<int> runningNodes(const std::string& directory);

}  // namespace alms
