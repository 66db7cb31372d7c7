#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/failure.h"

namespace alms {

namespace {

constexpr const char* knownPorts[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};

[[noreturn]] void notReady(int location, const std::string& what) {
  int saved = errno;
  throw Failure(error::printerNotReady, location,
                what + (saved != 0 ? std::string(": ") + std::strerror(saved) : ""));
}

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void appendToDestination(const std::string& path, std::string_view bytes, int location) {
  // Letters carry card numbers: a spool file the printer layer creates is
  // the sysop's alone, like the donor file (a device keeps its own mode).
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) notReady(location, path);
  // Keeps two nodes' letters apart in a shared spool file; a device that
  // does not take locks is written all the same.
  bool locked = flock(fd, LOCK_EX) == 0;
  bool written = writeAll(fd, bytes);
  int writeErrno = errno;
  if (locked) flock(fd, LOCK_UN);
  bool closed = ::close(fd) == 0 || errno == EINTR;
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

void pipeToCommand(const std::string& command, std::string_view bytes, int location) {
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
  if (pid < 0) {
    ::close(fds[1]);
    errno = forkErrno;
    notReady(location, command);
  }
  bool written;
  {
    SigpipeHeld held;
    written = writeAll(fds[1], bytes);
    ::close(fds[1]);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) notReady(location, command);
  }
  errno = 0;
  if (!written) notReady(location, command + " stopped reading");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    notReady(location, command + " failed with status " +
                           std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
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
                int location) {
  std::string port = printerPortFor(portName);
  std::string destination = env.get("ALMS_" + port);
  if (destination.empty()) {
    appendToDestination(port + ".PRN", bytes, location);
  } else if (destination.front() == '|') {
    pipeToCommand(destination.substr(1), bytes, location);
  } else {
    appendToDestination(destination, bytes, location);
  }
}

}  // namespace alms
