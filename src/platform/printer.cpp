#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/failure.h"

namespace alms {

namespace {

constexpr const char* knownPorts[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};

[[noreturn]] void notReady(int location, const std::string& what) {
  int saved = errno;
  throw Failure(error::printerNotReady, location,
                what + (saved != 0 ? std::string(": ") + std::strerror(saved) : ""));
}

// The wait of one print job: the watch between tries, and a deadline.
class PrintWait {
 public:
  PrintWait(WaitWatch* watch, int64_t limitMs, int location)
      : watch_(watch), deadlineMs_(monotonicNowMs() + limitMs), location_(location) {}
  void pause(int64_t ms, const std::string& what) {
    const int64_t left = deadlineMs_ - monotonicNowMs();
    if (left <= 0) {
      errno = 0;
      notReady(location_, what + " did not answer in time");
    }
    if (watch_ != nullptr) {
      watch_->pause(std::min(ms, left));
    } else {
      DeadlineWatch(left, location_).pause(ms);
    }
  }

 private:
  WaitWatch* watch_;
  int64_t deadlineMs_;
  int location_;
};

// The time between two tries of a destination that is not ready.
constexpr int64_t kRetryMs = 50;

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now; false (errno set) when the close failed.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR;
  }

 private:
  int fd_;
};

// Writes on a descriptor in non-blocking mode, pausing while it is full;
// false (errno set) on a write error.
bool writeAll(int fd, std::string_view bytes, PrintWait& wait, const std::string& what) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        wait.pause(kRetryMs, what);
        continue;
      }
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool isFifo(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

void appendToDestination(const std::string& path, std::string_view bytes, int location,
                         PrintWait& wait) {
  // Letters carry card numbers: a spool file the printer layer creates is
  // the sysop's alone, like the donor file (a device keeps its own mode).
  // Never blocking: a FIFO whose reader has not come yet refuses the open,
  // and is tried again until the job's deadline.
  int raw;
  for (;;) {
    raw = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (raw >= 0) break;
    if (errno == EINTR) continue;
    if (errno == ENXIO && isFifo(path)) {
      wait.pause(kRetryMs, path);
      continue;
    }
    notReady(location, path);
  }
  FdCloser fd(raw);
  // Keeps two nodes' letters apart in a shared spool file; a device that
  // does not take locks is written all the same.
  bool locked = false;
  for (;;) {
    if (flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
      locked = true;
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) break;
    wait.pause(kRetryMs, path);
  }
  bool written = writeAll(fd.get(), bytes, wait, path);
  int writeErrno = errno;
  if (locked) flock(fd.get(), LOCK_UN);
  bool closed = fd.close();
  int closeErrno = errno;
  if (!written) {
    errno = writeErrno;
    notReady(location, path);
  }
  if (!closed) {
    errno = closeErrno;
    notReady(location, path);
  }
}

// SIGPIPE is held back while writing to the command, so a command that
// exits early is a failed print job, not the end of the door.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigpending(&pendingBefore_);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &saved_);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;
  ~SigpipeHeld() {
    if (!sigismember(&pendingBefore_, SIGPIPE)) {
      sigset_t pipeOnly;
      sigemptyset(&pipeOnly);
      sigaddset(&pipeOnly, SIGPIPE);
      timespec none{0, 0};
      int saved = errno;
      while (sigtimedwait(&pipeOnly, nullptr, &none) == SIGPIPE) {
      }
      errno = saved;
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }

 private:
  sigset_t saved_;
  sigset_t pendingBefore_;
};

// The print command and everything it started run in a process group of
// their own, stopped whole when the job gives up on them.
class PrintCommand {
 public:
  explicit PrintCommand(pid_t pid) : pid_(pid) {}
  PrintCommand(const PrintCommand&) = delete;
  PrintCommand& operator=(const PrintCommand&) = delete;
  ~PrintCommand() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  // The exit status once the command has ended, else nothing yet.
  std::optional<int> finished(int location, const std::string& command) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done < 0 && errno != EINTR) notReady(location, command);
    if (done != pid_) return std::nullopt;
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

void pipeToCommand(const std::string& command, std::string_view bytes, int location,
                   PrintWait& wait) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) notReady(location, command);
  // The command's output is the print system's chatter ("request id is
  // ..."); it must not reach the caller's line or the sysop's screen.
  int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    notReady(location, "/dev/null");
  }
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    dup2(fds[0], 0);
    dup2(devNull, 1);
    dup2(devNull, 2);
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv("/bin/sh", const_cast<char* const*>(argv));
    _exit(127);
  }
  int forkErrno = errno;
  ::close(fds[0]);
  ::close(devNull);
  FdCloser toCommand(fds[1]);
  if (pid < 0) {
    errno = forkErrno;
    notReady(location, command);
  }
  // Set from both sides, so the group exists whichever runs first.
  setpgid(pid, pid);
  PrintCommand running(pid);
  fcntl(toCommand.get(), F_SETFL, O_NONBLOCK);
  bool written;
  {
    SigpipeHeld held;
    written = writeAll(toCommand.get(), bytes, wait, command);
    toCommand.close();
  }
  std::optional<int> status;
  int64_t pauseMs = 10;
  while (!(status = running.finished(location, command))) {
    wait.pause(pauseMs, command);
    pauseMs = std::min<int64_t>(pauseMs * 2, 200);
  }
  errno = 0;
  if (!written) notReady(location, command + " stopped reading");
  if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    notReady(location, command + " failed with status " +
                           std::to_string(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1));
  }
}

}  // namespace

std::string printerPortFor(std::string_view portName) {
  for (const char* port : knownPorts) {
    if (portName == port) return port;
  }
  return "LPT1";
}

void printBytes(std::string_view portName, std::string_view bytes, const Environment& env,
                int location, WaitWatch* watch, int64_t waitLimitMs) {
  PrintWait wait(watch, waitLimitMs, location);
  std::string port = printerPortFor(portName);
  std::string destination = env.get("ALMS_" + port);
  if (destination.empty()) {
    appendToDestination(port + ".PRN", bytes, location, wait);
  } else if (destination.front() == '|') {
    pipeToCommand(destination.substr(1), bytes, location, wait);
  } else {
    appendToDestination(destination, bytes, location, wait);
  }
}

}  // namespace alms
