/*
 * Names each node's console socket, chooses its directory and joins the two into a path. It
 * connects a watcher and maps each refusal to a Failure that says why. Both ends check the peer's
 * effective uid through SO_PEERCRED. runningNodes scans a directory for names of that pattern and
 * keeps the nodes whose socket accepts a connection.
 */
#include "platform/console_socket.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/failure.h"

namespace alms {

namespace {

constexpr const char* kPrefix = "almsgate-node";
constexpr const char* kSuffix = ".sock";

// The node number of a socket name, or -1 when the name is not one.
int nodeOfName(const std::string& name) {
  const size_t prefix = std::strlen(kPrefix), suffix = std::strlen(kSuffix);
  if (name.size() <= prefix + suffix || name.compare(0, prefix, kPrefix) != 0 ||
      name.compare(name.size() - suffix, suffix, kSuffix) != 0) {
    return -1;
  }
  const std::string digits = name.substr(prefix, name.size() - prefix - suffix);
  if (digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return -1;
  return std::stoi(digits);
}

}  // namespace

std::string consoleSocketName(int node) { return kPrefix + std::to_string(node) + kSuffix; }

std::string consoleDirectory(const Environment& env, const std::string& fallback) {
  const std::string dir = env.get("ALMS_CONSOLE_DIR");
  // An empty ALMS_CONSOLE_DIR counts as unset, and an empty fallback becomes ".".
  if (!dir.empty()) return dir;
  return fallback.empty() ? "." : fallback;
}

std::string consoleSocketPath(const std::string& directory, int node) {
  std::string path = directory;
  // Directory "/tmp/c" and node 4 give "/tmp/c/almsgate-node4.sock". An empty directory leaves the
  // bare name, relative to the working directory.
  if (!path.empty() && path.back() != '/') path += '/';
  return path + consoleSocketName(node);
}

bool peerIsOwnUser(int socketFd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // A failed credentials query counts as another user, so the caller refuses the connection.
  if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  return size == sizeof peer && peer.uid == ::geteuid();
}

int connectConsole(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path)
    throw Failure(error::badFileName, 0, path + ": the path is too long for a socket");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) throwErrno(0, "socket");
  // A non-blocking Unix connect completes or fails at once, so the cases below cover every
  // outcome.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int e = errno;
    ::close(fd);
    if (e == ENOENT) throw Failure(error::fileNotFound, 0, path + ": no such node socket");
    if (e == ECONNREFUSED)
      throw Failure(error::deviceUnavailable, 0, path + ": no door is running");
    // A full backlog: the door is there but has not taken the last attempts.
    if (e == EAGAIN) throw Failure(error::deviceTimeout, 0, path + ": the door does not answer");
    errno = e;
    throwErrno(0, path);
  }
  // Another user's socket in a shared directory could pose as a door.
  if (!peerIsOwnUser(fd)) {
    ::close(fd);
    throw Failure(error::permissionDenied, 0, path + ": the door runs as another user");
  }
  return fd;
}

std::vector<int> runningNodes(const std::string& directory) {
  std::vector<int> nodes;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) throwErrno(0, directory);
  while (const dirent* entry = ::readdir(dir)) {
    const int node = nodeOfName(entry->d_name);
    if (node < 0) continue;
    try {
      ::close(connectConsole(consoleSocketPath(directory, node)));
      nodes.push_back(node);
    } catch (const Failure&) {
      // A stale socket, or one that is not ours: not a running node.
    }
  }
  ::closedir(dir);
  // readdir returns names in no fixed order.
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

}  // namespace alms
