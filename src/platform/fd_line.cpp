#include "platform/fd_line.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/failure.h"

namespace alms {

namespace {

// The door reads a byte at a time; the kernel holds the rest of a burst (and
// flow control stops the sender), so the caller cannot grow this buffer.
constexpr size_t kInputCap = 4096;
// Sending waits in slices so a caller holding the line with XOFF or RTS is
// checked for a dropped carrier now and then.
constexpr int kWriteWaitMs = 1000;
// flushInput on a pipe or socket reads at most this many times, so a flood
// cannot keep the door in it.
constexpr int kFlushRounds = 16;

termios rawModes(termios t) {
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~(CSIZE | PARENB);
  t.c_cflag |= CS8 | CREAD;
  // Reads never wait: the door polls the descriptor itself.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return t;
}

// The modes as found when fd is a terminal (which is then raw), else none.
std::optional<termios> makeRaw(int fd) {
  if (!isatty(fd)) return std::nullopt;
  termios found{};
  if (tcgetattr(fd, &found) != 0) throwErrno(0, "terminal modes");
  const termios raw = rawModes(found);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) throwErrno(0, "terminal modes");
  return found;
}

bool sameTerminal(int a, int b) {
  struct stat sa {
  }, sb{};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
  return S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) && sa.st_rdev == sb.st_rdev;
}

// A TCP socket sends each small write at once: a screen goes out in many
// writes, and Nagle's algorithm would hold each back for the caller's delayed
// acknowledgement. Unix sockets and pipes have no such delay.
void sendWithoutDelay(int fd) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return;
  if (address.ss_family != AF_INET && address.ss_family != AF_INET6) return;
  int protocol = 0;
  socklen_t protocolSize = sizeof protocol;
  if (getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &protocolSize) != 0 ||
      protocol != IPPROTO_TCP)
    return;
  const int on = 1;
  // The line works without it, only slower.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool reportsModemLines(int fd) {
  int bits = 0;
  return ioctl(fd, TIOCMGET, &bits) == 0;
}

}  // namespace

FdLine::FdLine(int readFd, int writeFd, bool ownsFds)
    : readFd_(readFd), writeFd_(writeFd), sendFd_(writeFd), ownsFds_(ownsFds) {
  try {
    struct stat st {};
    if (fstat(writeFd_, &st) != 0) throwErrno(0, "caller line");
    socket_ = S_ISSOCK(st.st_mode);
    if (socket_) sendWithoutDelay(writeFd_);
    pipe_ = S_ISFIFO(st.st_mode);
    readModes_ = makeRaw(readFd_);
    if (writeFd_ != readFd_ && !sameTerminal(readFd_, writeFd_)) writeModes_ = makeRaw(writeFd_);
    // CLOCAL set means the line ignores modem lines (a null-modem cable or a
    // pseudo-terminal), so DCD says nothing there.
    watchDcd_ = readModes_ && !(readModes_->c_cflag & CLOCAL) && reportsModemLines(readFd_);
    if (!socket_) openSendFd();
  } catch (...) {
    close();
    throw;
  }
}

FdLine::~FdLine() { close(); }

// A caller who stops reading must not block the door in write(), where no
// key, clock or deadline is seen. A socket is written with MSG_DONTWAIT; a
// terminal or pipe is opened a second time, non-blocking, since setting
// O_NONBLOCK on the descriptor itself would change it for the BBS too.
void FdLine::openSendFd() {
  // A file would be written from its start again; only these can block.
  if (!pipe_ && !isatty(writeFd_)) return;
  const int flags = fcntl(writeFd_, F_GETFL);
  if (flags == -1 || (flags & O_NONBLOCK)) return;
  const std::string self = "/proc/self/fd/" + std::to_string(writeFd_);
  const int fd = ::open(self.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // Without /proc the line still works; a caller who stops reading then
  // holds the door until the line takes output again.
  if (fd < 0) return;
  sendFd_ = fd;
  ownsSendFd_ = true;
}

void FdLine::close() {
  if (!open_) return;
  open_ = false;
  // A line that is already gone cannot take its modes back; nothing is lost.
  if (readModes_) tcsetattr(readFd_, TCSANOW, &*readModes_);
  if (writeModes_) tcsetattr(writeFd_, TCSANOW, &*writeModes_);
  if (ownsSendFd_) ::close(sendFd_);
  ownsSendFd_ = false;
  sendFd_ = writeFd_;
  if (ownsFds_) {
    ::close(readFd_);
    if (writeFd_ != readFd_) ::close(writeFd_);
  }
  in_.clear();
  head_ = 0;
}

bool FdLine::adjustTerminal(const std::function<void(termios&)>& change) {
  if (!open_ || !readModes_) return false;
  termios t{};
  if (tcgetattr(readFd_, &t) != 0) throwErrno(0, "line settings");
  change(t);
  if (tcsetattr(readFd_, TCSANOW, &t) != 0) throwErrno(0, "line settings");
  return true;
}

void FdLine::deliver(std::string_view bytes) {
  if (head_ > 0) {
    in_.erase(0, head_);
    head_ = 0;
  }
  // Reads ask for no more than the room left, so nothing is cut here in practice.
  in_.append(bytes.substr(0, kInputCap - std::min(kInputCap, in_.size())));
}

void FdLine::fill() {
  if (!open_) return;
  const size_t room = kInputCap - buffered();
  pollfd p{readFd_, static_cast<short>(room > 0 ? POLLIN : 0), 0};
  if (::poll(&p, 1, 0) <= 0) return;
  if (p.revents & POLLNVAL) {
    lost_ = true;
    return;
  }
  if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) return;
  if (room == 0) {
    lost_ = true;  // hung up with the buffer full: the rest is never read
    return;
  }
  char chunk[kInputCap];
  const ssize_t n = ::read(readFd_, chunk, room);
  if (n > 0) {
    receive(std::string_view(chunk, static_cast<size_t>(n)));
  } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    // End of file (the other side closed), EIO on a hung-up terminal,
    // ECONNRESET on a socket.
    lost_ = true;
  }
}

void FdLine::flushInput() {
  if (!open_) return;
  in_.clear();
  head_ = 0;
  if (isTerminal()) {
    // Fails only on a line that is gone, which the carrier check reports.
    tcflush(readFd_, TCIFLUSH);
    return;
  }
  // Pipes and sockets have no flush; what waits is read through receive() so
  // a protocol decoder stays in step, and dropped.
  for (int round = 0; round < kFlushRounds && !lost_; ++round) {
    pollfd p{readFd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
    fill();
    in_.clear();
    head_ = 0;
  }
}

bool FdLine::byteAvailable() {
  if (buffered() == 0) fill();
  return buffered() > 0;
}

int FdLine::readByte() {
  if (!byteAvailable()) return -1;
  const int byte = static_cast<unsigned char>(in_[head_++]);
  if (head_ == in_.size()) {
    in_.clear();
    head_ = 0;
  }
  return byte;
}

void FdLine::send(std::string_view bytes) { writeAll(bytes); }

ssize_t FdLine::writeSome(const char* data, size_t size) {
  // MSG_DONTWAIT: a full socket is waited for in poll(), where a hang-up is
  // seen, without changing the flags of a descriptor shared with the BBS.
  if (socket_) return ::send(writeFd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (!pipe_) return ::write(sendFd_, data, size);
  // A pipe whose reader has gone raises SIGPIPE: hold it off and take it
  // back, so the write just fails with EPIPE.
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  const ssize_t n = ::write(sendFd_, data, size);
  const int writeErrno = errno;
  if (n < 0 && writeErrno == EPIPE && !sigismember(&old, SIGPIPE)) {
    const timespec noWait{0, 0};
    sigtimedwait(&pipeSignal, nullptr, &noWait);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = writeErrno;
  return n;
}

void FdLine::writeAll(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    if (!open_ || lost_ || hangupSeen()) return;
    done += writeNow(bytes.substr(done));
    if (done == bytes.size() || lost_) return;
    if (!sendWatch_) {
      waitWritable();
      continue;
    }
    // A copy: the watch may end the session, which closes and frees this line.
    const SendWatch watch = sendWatch_;
    if (!watch(sendFd_, accepted_)) lost_ = true;  // the caller has not read for too long
  }
}

size_t FdLine::writeNow(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size() && open_ && !lost_) {
    const ssize_t n = writeSome(bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      accepted_ += static_cast<uint64_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      lost_ = true;  // EPIPE, EIO, ECONNRESET: the caller is gone
    }
  }
  return done;
}

void FdLine::waitWritable() {
  pollfd p{sendFd_, POLLOUT, 0};
  const int ready = ::poll(&p, 1, kWriteWaitMs);
  const bool hungUp =
      ready > 0 && !(p.revents & POLLOUT) && (p.revents & (POLLERR | POLLHUP | POLLNVAL));
  if (hungUp || (ready == 0 && watchDcd_ && dcdDropped())) lost_ = true;
}

bool FdLine::dcdDropped() const {
  int bits = 0;
  if (ioctl(readFd_, TIOCMGET, &bits) != 0) return errno == EIO;
  return !(bits & TIOCM_CD);
}

bool FdLine::carrierLost() {
  if (lost_ || hangupSeen()) return true;
  if (!open_) return false;
  fill();
  if (!lost_ && watchDcd_ && dcdDropped()) lost_ = true;
  return lost_;
}

void FdLine::setDtr(bool on) {
  // Only a terminal has modem lines; the peer of a pipe or socket is the BBS's.
  if (!open_ || !isTerminal()) return;
  int bits = TIOCM_DTR;
  if (ioctl(readFd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0) return;
  if (errno == ENOTTY || errno == EINVAL) return;  // a pseudo-terminal has none
  lost_ = true;
}

}  // namespace alms
