#include "socket_caller.h"

#include "door_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace alms::e2e {

namespace {

[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string("socket caller: ") + what);
}

// Counts non-overlapping matches: "\x1b[6n" found twice in a row gives 2.
size_t count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
  return n;
}

}  // namespace

SocketCaller::SocketCaller() {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) fail("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The zeroed port asks the kernel for a free one; getsockname then writes the chosen port back
  // into addr for connect to use.
  if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(listener);
    fail("listen");
  }
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // connect completes against the listen backlog of one, so the accept below finds the connection
  // already waiting.
  if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(listener);
    fail("connect");
  }
  // Without close-on-exec: the door started next inherits it.
  doorFd_ = accept(listener, nullptr, nullptr);
  close(listener);
  if (doorFd_ < 0) fail("accept");
  // Set only after the blocking connect, so recv in pump returns EAGAIN when nothing waits instead
  // of blocking.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

SocketCaller::~SocketCaller() {
  releaseDoorEnd();
  hangUp();
}

void SocketCaller::releaseDoorEnd() {
  if (doorFd_ >= 0) close(doorFd_);
  doorFd_ = -1;
}

bool SocketCaller::pump() {
  if (fd_ < 0 || closed_) return false;
  char buf[65536];
  for (;;) {
    // A return of 0 (orderly close) or any error other than EINTR or EAGAIN falls through and
    // marks the connection closed.
    const ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n > 0) {
      received_.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    closed_ = true;
    break;
  }
  // Requests split over reads are found in the whole stream.
  for (const size_t asked = count(received_, "\x1b[6n"); answered_ < asked; ++answered_)
    type("\x1b[1;1R");
  return !closed_;
}

bool SocketCaller::trySend(std::string_view bytes) {
  if (fd_ < 0) return false;
  // True even when only part of the bytes went out.
  return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) > 0;
}

void SocketCaller::flood(std::string_view bytes) {
  // Stops once the send buffer is full or the connection has failed.
  while (trySend(bytes)) {
  }
  pump();
}

bool SocketCaller::expect(DoorProcess& door, const std::string& text,
                          std::chrono::milliseconds limit) {
  size_t found = std::string::npos;
  const bool ok = door.waitFor(
      [&] {
        pump();
        // Starting at matched_ means text already matched earlier cannot satisfy this wait.
        found = received_.find(text, matched_);
        return found != std::string::npos;
      },
      limit);
  if (ok) matched_ = found + text.size();
  return ok;
}

void SocketCaller::type(std::string_view bytes) {
  size_t done = 0;
  // Each full buffer waits up to 100 ms for room, and the loop repeats with no overall limit.
  // MSG_NOSIGNAL turns a dropped peer into an error return rather than SIGPIPE.
  while (done < bytes.size() && fd_ >= 0) {
    const ssize_t n =
        send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      return;  // the door has gone
    }
  }
}

// Calling this twice is harmless; with fd_ at -1, pump, trySend and type do nothing.
void SocketCaller::hangUp() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace alms::e2e
