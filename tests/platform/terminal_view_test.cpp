#include "platform/terminal_view.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/pty_child.h"

namespace alms {
namespace {

int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Runs in a child whose controlling terminal is the pseudo-terminal; the
// exit code names the first check that failed.
int childChecks(int slave) {
  if (openSysopTerminal(slave)->keyboardFd() != -1) return 10;  // caller on the same terminal
  ::setenv("TERM", "dumb", 1);
  if (openSysopTerminal(-1)->keyboardFd() != -1) return 11;
  ::setenv("TERM", "no-such-terminal-type", 1);
  if (openSysopTerminal(-1)->keyboardFd() != -1) return 12;
  ::setenv("TERM", "xterm", 1);
  auto view = openSysopTerminal(-1);
  if (view->keyboardFd() < 0) return 13;

  TextScreen screen;
  screen.putCells(3, 5, "HELLO\xC9\xCD", 0x1E);
  view->show(screen);
  std::vector<uint16_t> keys;
  const int64_t deadline = nowMs() + 10000;
  while (keys.size() < 3 && nowMs() < deadline) {
    pollfd p{view->keyboardFd(), POLLIN, 0};
    ::poll(&p, 1, 20);
    while (auto k = view->readKey()) keys.push_back(*k);
  }
  if (keys != std::vector<uint16_t>{key::up, key::f1, key::altX}) return 14;
  view.reset();
  return 0;
}

TEST(TerminalView, DrawsCellsAndReadsKeysOnTheControllingTerminal) {
  const test::PtyChild child = test::startOnPty(childChecks);
  ASSERT_GE(child.pid, 0);
  const int master = child.master;

  std::string out;
  bool sentKeys = false;
  const int64_t deadline = nowMs() + 15000;
  while (nowMs() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;  // the child closed its side
      out.append(buf, static_cast<size_t>(n));
    }
    if (!sentKeys && out.find("HELLO") != std::string::npos) {
      // An arrow curses does not know, a key it does, and an Alt key.
      const std::string keys = "\x1b[A\x1bOP\x1bx";
      ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
      sentKeys = true;
    }
  }
  EXPECT_EQ(child.wait(), 0);
  ::close(master);
  EXPECT_NE(out.find("HELLO\u2554\u2550"), std::string::npos);
}

// The door sleeps in poll() until the keyboard has bytes, then reads keys
// once: a lone Escape must come out of that one read, not wait in the view
// for another key or the loop's next deadline.
int childLoneEscape() {
  ::setenv("TERM", "xterm", 1);
  auto view = openSysopTerminal(-1);
  if (view->keyboardFd() < 0) return 13;
  TextScreen screen;
  screen.putCells(1, 1, "READY", 0x07);
  view->show(screen);
  for (int pass = 0; pass < 2; ++pass) {
    pollfd p{view->keyboardFd(), POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1) return 16;
    const auto k = view->readKey();
    if (!k || *k != key::escape) return 17 + pass;
    if (view->readKey()) return 19;
  }
  return 0;
}

TEST(TerminalView, LoneEscapeComesWithTheReadThatFollowsIt) {
  const test::PtyChild child = test::startOnPty([](int) { return childLoneEscape(); });
  ASSERT_GE(child.pid, 0);
  const int master = child.master;
  std::string out;
  int sent = 0;
  const int64_t deadline = nowMs() + 15000;
  while (nowMs() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    // One Escape once the view is up, a second after the first is read
    // (the view hides nothing between them).
    if (sent < 2 && out.find("READY") != std::string::npos && ::poll(&p, 1, 200) == 0) {
      ASSERT_EQ(::write(master, "\x1b", 1), 1);
      ++sent;
    }
  }
  EXPECT_EQ(child.wait(), 0);
  ::close(master);
}

// The child keeps reading keys after its terminal hung up; a keyboard that
// still reports its descriptor would wake every poll at once.
int childAfterHangUp(int readyFd) {
  ::signal(SIGHUP, SIG_IGN);  // a BBS that stays up keeps the door alive too
  ::setenv("TERM", "xterm", 1);
  auto view = openSysopTerminal(-1);
  if (view->keyboardFd() < 0) return 13;
  TextScreen screen;
  screen.putCells(1, 1, "READY", 0x07);
  view->show(screen);
  char go = 0;
  if (::read(readyFd, &go, 1) != 1) return 15;  // the parent closed its side
  for (int pass = 0; pass < 50; ++pass) {
    const int fd = view->keyboardFd();
    if (fd < 0) return 0;
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, 200);
    view->readKey();
  }
  return 20;
}

TEST(TerminalView, KeyboardOfAHungUpTerminalIsNoLongerPolled) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const test::PtyChild child =
      test::startOnPty([&](int) { return childAfterHangUp(ready[0]); }, {ready[1]});
  ASSERT_GE(child.pid, 0);
  const int master = child.master;
  ::close(ready[0]);

  std::string out;
  const int64_t deadline = nowMs() + 10000;
  while (nowMs() < deadline && out.find("READY") == std::string::npos) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(master);  // the sysop's terminal goes away
  ASSERT_EQ(::write(ready[1], "g", 1), 1);
  ::close(ready[1]);
  EXPECT_EQ(child.wait(), 0);
}

}  // namespace
}  // namespace alms
