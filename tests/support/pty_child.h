#pragma once
// A child process whose controlling terminal is a fresh 80 × 25
// pseudo-terminal, for tests of what only a controlling terminal shows.
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>

namespace alms::test {

struct PtyChild {
  int master = -1;  // the test's side of the terminal
  pid_t pid = -1;

  // The child's exit code (128 + the signal when it did not exit).
  int wait() const {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

// Runs `child` (given the terminal's slave side) in a new session whose
// controlling terminal is the pty; its result is the exit code (9 when the
// terminal could not be made controlling). `closeInChild` are descriptors
// of the test's that the child must not hold. pid is -1 when no pty or
// process could be had.
inline PtyChild startOnPty(const std::function<int(int slave)>& child,
                           std::initializer_list<int> closeInChild = {}) {
  PtyChild started;
  int slave = -1;
  winsize size{25, 80, 0, 0};
  if (::openpty(&started.master, &slave, nullptr, nullptr, &size) != 0) return started;
  started.pid = ::fork();
  if (started.pid == 0) {
    ::close(started.master);
    for (int fd : closeInChild) ::close(fd);
    ::setsid();
    if (::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(9);
    ::_exit(child(slave));
  }
  ::close(slave);
  return started;
}

}  // namespace alms::test
