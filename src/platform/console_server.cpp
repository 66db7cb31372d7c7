/*
 * Runs the door's end of the console socket. The constructor binds a private listening Unix socket
 * into an epoll set, which the door sleeps on through waitFd. publish encodes the screen once and,
 * for each watcher, either swaps in the new frame or marks the watcher behind. readKey drives
 * service, which polls the set without waiting, reads keys into one shared queue, resumes stalled
 * sends and accepts newcomers. Writability is watched only while a send is stalled. The destructor
 * removes the socket file only while its device and inode are still the ones recorded.
 */
#include "platform/console_server.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/console_socket.h"
#include "platform/console_wire.h"
#include "platform/failure.h"
#include "platform/keys.h"

namespace alms {

namespace {

// Watchers beyond this are turned away: each may hold one frame.
constexpr size_t kMaxWatchers = 8;
// Keys typed faster than the door takes them are cut, as a paste is.
constexpr size_t kMaxKeys = 64;
constexpr size_t kReadChunk = 256;

// The path and its terminating NUL must both fit, so a path exactly as long as sun_path is
// rejected.
sockaddr_un addressOf(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path)
    throw Failure(error::badFileName, 0, path + ": the path is too long for a socket");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// A socket file already there: true when a door still answers on it.
bool answers(const sockaddr_un& address) {
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (probe < 0) throwErrno(0, "socket");
  const int rc = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int e = errno;
  ::close(probe);
  // The probe is non-blocking, so connect answers at once. Success, or EAGAIN from a full backlog,
  // means a listener is there; ECONNREFUSED means the file is left over. errno is saved first
  // because close may overwrite it.
  if (rc == 0 || e == EAGAIN) return true;
  if (e == ECONNREFUSED) return false;
  errno = e;
  throwErrno(0, address.sun_path);
}

class Umask {
 public:
  // Puts the old mask back in the destructor, also when bind throws.
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t saved_;
};

}  // namespace

ConsoleServer::ConsoleServer(std::string path) : path_(std::move(path)) {
  const sockaddr_un address = addressOf(path_);
  struct stat st {};
  // lstat does not follow a symbolic link, so a link at the path is refused as a file that is not
  // a socket.
  if (::lstat(path_.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode))
      throw Failure(error::fileAlreadyExists, 0, path_ + " exists and is not a socket");
    if (answers(address))
      throw Failure(error::fileAlreadyExists, 0,
                    path_ + " is in use by another running door of the same node");
    // Left by a door that was killed: nobody listens on it any more.
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT) throwErrno(0, path_);
  }

  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throwErrno(0, "socket");
  try {
    {
      // Created for the door's own user only, from the first moment.
      Umask ownerOnly(077);
      if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throwErrno(0, path_);
    }
    // Read and write are all a socket needs; bind left execute on as well.
    if (::chmod(path_.c_str(), 0600) != 0 || ::lstat(path_.c_str(), &st) != 0) {
      const int e = errno;
      ::unlink(path_.c_str());
      errno = e;
      throwErrno(0, path_);
    }
    // Recorded before the checks, so the catch below knows the file exists and unlinks it on any
    // later failure.
    socketDevice_ = st.st_dev;
    socketInode_ = st.st_ino;
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
      ::unlink(path_.c_str());
      throw Failure(error::permissionDenied, 0, path_ + " could not be made private (mode 0600)");
    }
    if (::listen(listenFd_, static_cast<int>(kMaxWatchers)) != 0) throwErrno(0, path_);
    epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (epollFd_ < 0) throwErrno(0, "epoll_create1");
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = listenFd_;
    if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &ev) != 0) throwErrno(0, "epoll_ctl");
  } catch (...) {
    // A failed bind leaves socketInode_ at 0, so a file at the path that this constructor did not
    // create is not removed.
    if (socketInode_ != 0) ::unlink(path_.c_str());
    ::close(listenFd_);
    if (epollFd_ >= 0) ::close(epollFd_);
    throw;
  }
}

ConsoleServer::~ConsoleServer() {
  for (Watcher& w : watchers_) ::close(w.fd);
  struct stat st {};
  // A later door of the same node may have replaced it: that one stays.
  if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == socketDevice_ && st.st_ino == socketInode_) {
    ::unlink(path_.c_str());
  }
  ::close(listenFd_);
  ::close(epollFd_);
}

// The registration changes only for a different descriptor. If the add fails, or keyboardFd is -1,
// keyboardFd_ stays -1, and the next call with that descriptor retries.
int ConsoleServer::waitFd(int keyboardFd) {
  if (keyboardFd != keyboardFd_) {
    if (keyboardFd_ >= 0) ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, keyboardFd_, nullptr);
    keyboardFd_ = -1;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = keyboardFd;
    if (keyboardFd >= 0 && ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, keyboardFd, &ev) == 0)
      keyboardFd_ = keyboardFd;
  }
  // An epoll descriptor polls readable while any member is ready, so one poll covers the keyboard,
  // the listener and the watchers.
  return epollFd_;
}

void ConsoleServer::publish(const TextScreen& screen) {
  std::string frame = encodeScreenFrame(screen);
  if (frame == frame_) return;
  frame_ = std::move(frame);
  // Walks from the end, so the erase inside drop(i) shifts only elements already handled.
  for (size_t i = watchers_.size(); i-- > 0;) {
    queue(watchers_[i]);
    if (!flush(watchers_[i])) drop(i);
  }
}

std::optional<uint16_t> ConsoleServer::readKey() {
  service();
  if (keys_.empty()) return std::nullopt;
  const uint16_t code = keys_.front();
  keys_.pop_front();
  return code;
}

void ConsoleServer::service() {
  epoll_event events[kMaxWatchers + 2];
  // Timeout 0: it takes what is ready and returns. A keyboard event matches no branch and is left
  // for the caller.
  const int n = ::epoll_wait(epollFd_, events, static_cast<int>(kMaxWatchers + 2), 0);
  bool accepting = false;
  for (int i = 0; i < n; ++i) {
    const int fd = events[i].data.fd;
    if (fd == listenFd_) {
      accepting = true;
      continue;
    }
    for (size_t w = 0; w < watchers_.size(); ++w) {
      if (watchers_[w].fd != fd) continue;
      // Keys sent just before a hang-up still count.
      const bool alive = readKeys(watchers_[w]) &&
                         (events[i].events & (EPOLLHUP | EPOLLERR)) == 0 && flush(watchers_[w]);
      if (!alive) drop(w);
      break;
    }
  }
  if (accepting) acceptWatchers();
}

void ConsoleServer::acceptWatchers() {
  for (;;) {
    // Stops once the non-blocking accept fails, as it does when no connection is left. A peer of
    // another uid, or one beyond kMaxWatchers, is accepted only to be closed.
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    // The socket's mode keeps other users out; the peer's uid is checked too.
    if (!peerIsOwnUser(fd) || watchers_.size() >= kMaxWatchers) {
      ::close(fd);
      continue;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev) != 0) {
      ::close(fd);
      continue;
    }
    watchers_.emplace_back();
    Watcher& w = watchers_.back();
    w.fd = fd;
    // A newcomer gets the last published frame at once, without waiting for the screen to change.
    queue(w);
    if (!flush(w)) drop(watchers_.size() - 1);
  }
}

// Drains the socket until EAGAIN; recv returning 0 means the watcher is gone. If two and a half
// key messages arrive, two are decoded and the half waits in keyBytes.
bool ConsoleServer::readKeys(Watcher& w) {
  char buffer[kReadChunk];
  for (;;) {
    const ssize_t n = ::recv(w.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0) return false;
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    w.keyBytes.append(buffer, static_cast<size_t>(n));
    size_t at = 0;
    for (; at + kKeyMessageSize <= w.keyBytes.size(); at += kKeyMessageSize) {
      const uint16_t code = decodeKeyMessage(std::string_view(w.keyBytes).substr(at));
      // The shell would run on the node's side, with no terminal to use.
      if (code == key::f5 || keys_.size() >= kMaxKeys) continue;
      keys_.push_back(code);
    }
    w.keyBytes.erase(0, at);
  }
}

void ConsoleServer::queue(Watcher& w) {
  if (frame_.empty()) return;
  // Once part of a frame is out, the rest must follow so the stream stays split into whole frames.
  // Only behind is set, and flush queues the newest frame when this one ends.
  if (w.sent == 0) {
    // Nothing of the older frame went out: the newer one takes its place.
    w.pending = frame_;
    w.behind = false;
  } else {
    w.behind = true;
  }
}

bool ConsoleServer::flush(Watcher& w) {
  while (w.sent < w.pending.size()) {
    // MSG_NOSIGNAL turns a vanished watcher into an EPIPE error instead of a SIGPIPE for the door.
    const ssize_t n = ::send(w.fd, w.pending.data() + w.sent, w.pending.size() - w.sent,
                             MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return false;
      // The socket is full, so EPOLLOUT is turned on and service resumes this send when there is
      // room; the watcher stays.
      watchOutput(w, true);
      return true;
    }
    w.sent += static_cast<size_t>(n);
    if (w.sent == w.pending.size()) {
      w.pending.clear();
      w.sent = 0;
      if (w.behind) queue(w);
    }
  }
  // All sent, so writability is dropped; otherwise epoll would report the idle socket ready on
  // every wait.
  watchOutput(w, false);
  return true;
}

void ConsoleServer::watchOutput(Watcher& w, bool on) {
  if (w.wantsOut == on) return;
  epoll_event ev{};
  ev.events = EPOLLIN | (on ? EPOLLOUT : 0u);
  ev.data.fd = w.fd;
  // The flag follows the registration only when the change succeeds.
  if (::epoll_ctl(epollFd_, EPOLL_CTL_MOD, w.fd, &ev) == 0) w.wantsOut = on;
}

void ConsoleServer::drop(size_t index) {
  ::close(watchers_[index].fd);
  // Later watchers shift down one place. That is why publish walks backwards and service stops
  // after a match.
  watchers_.erase(watchers_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace alms
