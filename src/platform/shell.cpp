#include "platform/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/failure.h"

namespace alms {

namespace {

// Hands the terminal back on every way out, a failed fork included.
class Suspended {
 public:
  explicit Suspended(SysopTerminal& terminal) : terminal_(terminal) { terminal_.suspend(); }
  Suspended(const Suspended&) = delete;
  Suspended& operator=(const Suspended&) = delete;
  ~Suspended() { terminal_.resume(); }

 private:
  SysopTerminal& terminal_;
};

// The shell's standard input and output: the sysop's own terminal, opened
// afresh for reading and writing; never the door's inherited stdio, which
// may be the caller's line. Without a sysop terminal the shell gets
// /dev/null and ends at once.
int shellTerminalFd(const SysopTerminal& terminal) {
  int keyboard = terminal.keyboardFd();
  if (keyboard >= 0) {
    std::string self = "/proc/self/fd/" + std::to_string(keyboard);
    int fd = ::open(self.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) return fd;
    fd = fcntl(keyboard, F_DUPFD_CLOEXEC, 3);
    if (fd >= 0) return fd;
  }
  return ::open("/dev/null", O_RDWR | O_CLOEXEC);
}

// Like system(): while the shell runs, the terminal's interrupt and quit
// keys are meant for it, not for the door.
class InterruptsIgnored {
 public:
  InterruptsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;
  ~InterruptsIgnored() {
    sigaction(SIGINT, &savedInt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
  }

 private:
  struct sigaction savedInt_ {};
  struct sigaction savedQuit_ {};
};

// An interactive shell takes the terminal's foreground for itself; the
// door takes it back afterwards if it had it before.
void reclaimForeground(int fd, pid_t before) {
  if (before < 0 || before != getpgrp() || tcgetpgrp(fd) == before) return;
  sigset_t ttou, saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &saved);
  tcsetpgrp(fd, before);
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace

void runSysopShell(SysopTerminal& terminal, const Environment& env) {
  std::string shell = env.get("SHELL");
  if (shell.empty()) shell = "/bin/sh";
  const char* argv[] = {shell.c_str(), "-i", nullptr};

  Suspended suspended(terminal);
  int fd = shellTerminalFd(terminal);
  if (fd < 0) throwErrno(0, "/dev/null");
  pid_t foreground = isatty(fd) ? tcgetpgrp(fd) : -1;

  InterruptsIgnored ignored;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fd, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU}) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(shell.c_str(), const_cast<char* const*>(argv));
    _exit(127);
  }
  if (pid < 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    throwErrno(0, "fork");
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (foreground >= 0) reclaimForeground(fd, foreground);
  ::close(fd);
}

}  // namespace alms
