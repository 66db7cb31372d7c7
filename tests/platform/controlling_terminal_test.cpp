// The sysop's terminal is never the caller's line: a door started on the
// caller's pty or serial line (its controlling terminal) runs headless.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/standard_descriptors.h"
#include "platform/terminal_view.h"

namespace alms {
namespace {

struct Pty {
  int master = -1, slave = -1;
  std::string path;
  Pty() {
    char name[128] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
  }
  ~Pty() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
};

// Runs the checks in a child whose controlling terminal is `own`; the exit
// status carries one bit per failed check.
int inSessionOf(const Pty& own, const Pty& other) {
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    if (ioctl(own.slave, TIOCSCTTY, 0) != 0) _exit(64);
    setenv("TERM", "xterm", 1);  // a usable terminal, so only the check can make it headless
    int failed = 0;
    if (!isControllingTerminalFd(own.slave)) failed |= 1;
    if (!isControllingTerminalPath(own.path)) failed |= 2;
    if (isControllingTerminalFd(other.slave)) failed |= 4;
    if (isControllingTerminalPath(other.path)) failed |= 8;
    CallerEndpoints onOwn;
    onOwn.devicePaths.push_back(own.path);
    if (dynamic_cast<HeadlessTerminal*>(openSysopTerminal(onOwn).get()) == nullptr) failed |= 16;
    if (dynamic_cast<HeadlessTerminal*>(openSysopTerminal(own.slave).get()) == nullptr)
      failed |= 32;
    // A DOOR32.SYS serial handle: the caller's line is only among the
    // descriptors the BBS left open.
    CallerEndpoints handed;
    handed.fds = inheritedDescriptors();
    if (dynamic_cast<HeadlessTerminal*>(openSysopTerminal(handed).get()) == nullptr) failed |= 64;
    _exit(failed);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

TEST(ControllingTerminal, CallerOnTheControllingTerminalMeansNoSysopView) {
  Pty own, other;
  ASSERT_FALSE(own.path.empty());
  ASSERT_FALSE(other.path.empty());
  EXPECT_EQ(inSessionOf(own, other), 0);
}

TEST(InheritedDescriptors, ListsOpenDescriptorsAboveTheStandardOnes) {
  const int fd = open("/dev/null", O_RDONLY);
  ASSERT_GT(fd, 2);
  std::vector<int> fds = inheritedDescriptors();
  EXPECT_NE(std::find(fds.begin(), fds.end(), fd), fds.end());
  for (int listed : fds) EXPECT_GT(listed, 2);
  close(fd);
  fds = inheritedDescriptors();
  EXPECT_EQ(std::find(fds.begin(), fds.end(), fd), fds.end());
}

TEST(ControllingTerminal, NoneOutsideASession) {
  EXPECT_FALSE(isControllingTerminalFd(-1));
  EXPECT_FALSE(isControllingTerminalPath(""));
  EXPECT_FALSE(isControllingTerminalPath("/nonexistent/tty"));
}

}  // namespace
}  // namespace alms
