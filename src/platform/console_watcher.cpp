#include "platform/console_watcher.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/caller_line.h"
#include "platform/console_wire.h"
#include "platform/failure.h"
#include "platform/keys.h"

namespace alms {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads what the door sent; false at the end of the stream. Only the
// newest whole screen matters, so older ones are passed over unread.
bool takeFrames(int fd, std::string& buffer, TextScreen& screen, bool& changed) {
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0) return false;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) return true;
      throwErrno(0, "console socket");
    }
    buffer.append(chunk, static_cast<size_t>(n));
    const size_t whole = buffer.size() / kScreenFrameSize;
    if (whole == 0) continue;
    const size_t last = (whole - 1) * kScreenFrameSize;
    if (!decodeScreenFrame(std::string_view(buffer).substr(last, kScreenFrameSize), screen))
      throw Failure(error::deviceIo, 0, "the node's socket sent something that is not a screen");
    buffer.erase(0, whole * kScreenFrameSize);
    changed = true;
  }
}

// Keys the door cannot take at once are dropped, as a full keyboard
// buffer drops them; the watcher never waits on the door.
void sendKey(int fd, uint16_t code) {
  const std::string message = encodeKeyMessage(code);
  (void)::send(fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

}  // namespace

WatchEnd watchConsole(int socketFd, SysopTerminal& terminal) {
  const Descriptor socket(socketFd);
  TextScreen screen;
  std::string buffer;
  for (;;) {
    bool changed = false;
    if (!takeFrames(socket.get(), buffer, screen, changed)) return WatchEnd::nodeEnded;
    if (changed) terminal.show(screen);
    while (const std::optional<uint16_t> code = terminal.readKey()) {
      if (*code == kDetachKey) return WatchEnd::detached;
      // The node's shell would run where no terminal is: not offered here.
      if (*code == key::f5) continue;
      sendKey(socket.get(), *code);
    }
    // The sysop's terminal went away, or the watcher was told to stop.
    if (hangupSeen() || terminal.keyboardFd() < 0) return WatchEnd::detached;
    pollfd fds[3] = {
        {socket.get(), POLLIN, 0}, {terminal.keyboardFd(), POLLIN, 0}, {hangupWakeFd(), POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0 && errno != EINTR) throwErrno(0, "poll");
  }
}

}  // namespace alms
