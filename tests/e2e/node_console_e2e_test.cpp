// The sysop's console of a node on its socket: `almsdoor --watch N` on a
// terminal of its own shows the node's screen and sends the sysop's keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "door_process.h"

namespace alms::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kF8 = "\x1b[19~";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kDetach = "\x1d";

DoorRun watcherRun(const std::string& dir, std::vector<std::string> args,
                   std::map<std::string, std::string> env = {}) {
  args.insert(args.begin(), "--watch");
  DoorRun run{dir, args, env, CallerWiring::none};
  run.stderrPath = "-";
  return run;
}

// Pumps the watcher's terminal too while waiting on the door.
bool waitBoth(DoorProcess& door, DoorProcess& watcher, const std::function<bool()>& done,
              std::chrono::milliseconds limit = 15s) {
  return door.waitFor(
      [&] {
        watcher.console().pump();
        return done();
      },
      limit);
}

// Both terminals read UTF-8, as the sysop's terminal does.
bool sameCells(const PtyTerminal& a, const PtyTerminal& b) {
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (a.charAt(r, c) != b.charAt(r, c) || a.foregroundAt(r, c) != b.foregroundAt(r, c))
        return false;
    }
  }
  return true;
}

ino_t inodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Whether any cell of the terminal shows a box-drawing character.
bool showsBoxDrawing(const PtyTerminal& t) {
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (t.charAt(r, c) >= U'\u2500' && t.charAt(r, c) <= U'\u257F') return true;
    }
  }
  return false;
}

// A watcher on a node whose sysop also has the local screen sees it cell
// for cell: characters and colours of all 25 rows, status line included.
TEST(NodeConsole, WatcherShowsTheSysopScreenCellForCell) {
  const std::string dir = makeWorkDir("watch_same");
  DoorProcess door({dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::stdio});
  door.console().setUtf8(true);
  ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
  DoorProcess watcher(watcherRun(dir, {"1"}));
  watcher.console().setUtf8(true);
  const auto showsPage = [&](const std::string& text) {
    return waitBoth(door, watcher, [&] {
      return watcher.console().screenText().find(text) != std::string::npos &&
             watcher.console().row(24).find("JOHN CALLER") != std::string::npos &&
             sameCells(door.console(), watcher.console());
    });
  };
  ASSERT_TRUE(showsPage("Press (ENTER) to Continue")) << "door:\n"
                                                      << door.console().screenText() << "watcher:\n"
                                                      << watcher.console().screenText();
  door.caller().type("\r");  // the price list
  ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
  ASSERT_TRUE(showsPage("SUPPORT LEVEL")) << "door:\n"
                                          << door.console().screenText() << "watcher:\n"
                                          << watcher.console().screenText();
  EXPECT_TRUE(showsBoxDrawing(watcher.console())) << watcher.console().screenText();
  door.caller().hangUp();
  EXPECT_EQ(door.waitExit(10s), 0);
  EXPECT_EQ(watcher.waitExit(10s), 0);
  EXPECT_NE(watcher.console().received().find("session has ended"), std::string::npos);
}

bool sameCallerRows(DoorProcess& door, DoorProcess& watcher) {
  for (int r = 1; r <= 23; ++r) {
    if (door.caller().row(r) != watcher.console().row(r)) return false;
  }
  return true;
}

std::string bothScreens(DoorProcess& door, DoorProcess& watcher) {
  return "caller:\n" + door.caller().screenText() + "watcher:\n" + watcher.console().screenText();
}

// A node run headless, as a BBS daemon runs it on the caller's pty: the
// watcher sees the caller's 23 rows (the title page, all ASCII, so both
// terminals show the same text) and the status line under them, its
// F10 starts a chat the caller sees, and its F8 ends the session with the
// drop file written back.
TEST(NodeConsole, HeadlessNodeIsWatchedAndDrivenFromTheWatcher) {
  const std::string dir = makeWorkDir("watch_headless");
  const ino_t dropFileBefore = inodeOf(dir + "/DOOR.SYS");
  DoorProcess door({dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::headless});
  ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
  DoorProcess watcher(watcherRun(dir, {"1"}));
  watcher.console().setUtf8(true);
  const auto showsNode = [&] {
    return waitBoth(door, watcher, [&] {
      return watcher.console().row(24).find("1 (19200E) JOHN CALLER") == 0 &&
             watcher.console().row(25).find("HOME=Help") != std::string::npos &&
             sameCallerRows(door, watcher);
    });
  };
  ASSERT_TRUE(showsNode()) << bothScreens(door, watcher);

  watcher.console().type(kF10);
  ASSERT_TRUE(door.waitForCallerText("Sysop CHAT active at")) << door.caller().screenText();
  watcher.console().type("ahoy from the sysop");
  ASSERT_TRUE(door.waitForCallerText("ahoy from the sysop")) << door.caller().screenText();
  watcher.console().type("\x1b");
  ASSERT_TRUE(door.waitForCallerText("Sysop CHAT ended at")) << door.caller().screenText();

  watcher.console().type(kF8);
  EXPECT_EQ(door.waitExit(10s), 0);
  EXPECT_EQ(watcher.waitExit(10s), 0);
  EXPECT_NE(watcher.console().received().find("node 1's session has ended"), std::string::npos);
  // A text drop file is written back through a new file renamed over it.
  EXPECT_NE(inodeOf(dir + "/DOOR.SYS"), dropFileBefore);
  EXPECT_NE(readFile(dir + "/DOOR.SYS").find("JOHN CALLER\r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir + "/almsgate-node1.sock"));
}

// The watcher's extended keys reach the node as the sysop's: Home brings up
// the help line and takes it away again, Right and Left change the level.
TEST(NodeConsole, WatcherKeysAreTheSysopKeys) {
  const std::string dir = makeWorkDir("watch_keys");
  DoorProcess door({dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::headless});
  ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
  DoorProcess watcher(watcherRun(dir, {"1"}));
  const auto watcherRow = [&](int row, const std::string& text) {
    return waitBoth(door, watcher,
                    [&] { return watcher.console().row(row).find(text) != std::string::npos; });
  };
  ASSERT_TRUE(watcherRow(25, "Sec(0)=20")) << watcher.console().screenText();
  struct Step {
    const char* key;
    int row;
    const char* shows;
  } steps[] = {
      {"\x1b[H", 25, "F3=Print[N]  F4=Page[N]  F5=Shell"},  // Home: the help line
      {"\x1b[H", 25, "Sec(0)=20"},                          // Home again: the status line
      {"\x1b[C", 25, "Sec(0)=21"},                          // Right: level up
      {"\x1b[C", 25, "Sec(0)=22"},
      {"\x1b[D", 25, "Sec(0)=21"},  // Left: level down
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shows);
    watcher.console().type(step.key);
    ASSERT_TRUE(watcherRow(step.row, step.shows)) << watcher.console().screenText();
  }
  watcher.console().type(kDetach);
  EXPECT_EQ(watcher.waitExit(10s), 0);
  door.caller().hangUp();
  EXPECT_EQ(door.waitExit(10s), 0);
  // The level the sysop set is the caller's when the drop file goes back.
  EXPECT_NE(readFile(dir + "/DOOR.SYS").find("\r\n21\r\n"), std::string::npos)
      << readFile(dir + "/DOOR.SYS");
}

// Ctrl-] leaves the session running; the node can be watched again.
TEST(NodeConsole, DetachingLeavesTheSessionRunning) {
  const std::string dir = makeWorkDir("watch_detach");
  DoorProcess door({dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::headless});
  ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
  {
    DoorProcess watcher(watcherRun(dir, {"1"}));
    ASSERT_TRUE(waitBoth(door, watcher, [&] {
      return watcher.console().screenText().find("Press (ENTER)") != std::string::npos;
    })) << bothScreens(door, watcher);
    watcher.console().type(kDetach);
    EXPECT_EQ(watcher.waitExit(10s), 0);
    EXPECT_NE(watcher.console().received().find("detached from node 1; its session goes on"),
              std::string::npos);
  }
  door.caller().type("\r");
  ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
  EXPECT_FALSE(door.exited());
  DoorProcess again(watcherRun(dir, {"1"}));
  ASSERT_TRUE(waitBoth(door, again, [&] {
    return again.console().screenText().find("SUPPORT LEVEL") != std::string::npos;
  })) << bothScreens(door, again);
  door.caller().hangUp();
  EXPECT_EQ(door.waitExit(10s), 0);
  EXPECT_EQ(again.waitExit(10s), 0);
}

// A watcher stopped with SIGSTOP reads nothing while the caller types on:
// the screens the door publishes meanwhile (far more than a socket holds)
// are dropped for it, the caller's echo is not held up, and once the
// watcher goes on it is given the newest screen.
TEST(NodeConsole, StoppedWatcherNeverHoldsUpTheCaller) {
  const std::string dir = makeWorkDir("watch_stopped");
  DoorProcess door({dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::headless});
  ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
  door.caller().type("\r");
  ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
  door.caller().type("\r");
  ASSERT_TRUE(door.expectCallerBytes("(Y/n) ")) << door.caller().screenText();
  door.caller().type("y");
  ASSERT_TRUE(door.expectCallerBytes("  First Name:  ")) << door.caller().screenText();
  DoorProcess watcher(watcherRun(dir, {"1"}));
  ASSERT_TRUE(waitBoth(door, watcher, [&] {
    return watcher.console().screenText().find("First Name:") != std::string::npos;
  })) << bothScreens(door, watcher);
  ASSERT_EQ(kill(watcher.pid(), SIGSTOP), 0);

  // Each key and each erase is a new screen: 800 of them, 3 MB of frames.
  for (int i = 0; i < 400; ++i) {
    door.caller().type("x\b");
    // Read as it comes, so the caller's own line never fills up.
    door.caller().pump();
  }
  door.caller().type("Skipper");
  ASSERT_TRUE(door.waitFor(
      [&] { return door.caller().screenText().find("Skipper") != std::string::npos; }, 20s))
      << door.caller().screenText();
  door.caller().type("\r");
  ASSERT_TRUE(door.expectCallerBytes("   Last Name:  ")) << door.caller().screenText();

  ASSERT_EQ(kill(watcher.pid(), SIGCONT), 0);
  ASSERT_TRUE(waitBoth(door, watcher, [&] {
    return watcher.console().screenText().find("Last Name:") != std::string::npos &&
           watcher.console().screenText().find("Skipper") != std::string::npos;
  })) << bothScreens(door, watcher);
  door.caller().hangUp();
  EXPECT_EQ(door.waitExit(10s), 0);
  EXPECT_EQ(watcher.waitExit(10s), 0);
}

// Connects to a Unix socket as the given user (in a child, so the test
// keeps its own); the child's exit code: 0 connected and a screen came,
// 1 connected but the door hung up at once, 2 not allowed to connect.
int connectAs(uid_t uid, const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(uid) != 0 || setuid(uid) != 0) _exit(9);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(2);
    char byte = 0;
    _exit(read(fd, &byte, 1) == 1 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another user cannot attach: the socket is the door's user's alone (mode
// 0600), and even through a socket opened up to all, the door hangs up on a
// peer of another uid before it sends a thing.
TEST(NodeConsole, AnotherUserCannotAttach) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const std::string dir = makeWorkDir("watch_uid");
  chmod(dir.c_str(), 0755);
  DoorProcess door({dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::headless});
  ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
  const std::string socket = dir + "/almsgate-node1.sock";
  struct stat st {};
  ASSERT_EQ(stat(socket.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  constexpr uid_t kNobody = 65534;
  EXPECT_EQ(connectAs(kNobody, socket), 2);
  ASSERT_EQ(chmod(socket.c_str(), 0666), 0);
  EXPECT_EQ(connectAs(kNobody, socket), 1);
  EXPECT_EQ(connectAs(geteuid(), socket), 0);  // the door's own user still can
  door.caller().type("\r");
  EXPECT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
  door.caller().hangUp();
  EXPECT_EQ(door.waitExit(10s), 0);
}

// Binds a socket at path and closes it without removing it, as a door that
// was killed leaves its socket.
void leaveStaleSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

std::string watchList(const std::string& dir, std::map<std::string, std::string> env = {}) {
  DoorProcess list(watcherRun(dir, {}, env));
  EXPECT_EQ(list.waitExit(10s), 0);
  return list.console().screenText();
}

// ALMS_CONSOLE_DIR puts the sockets elsewhere; a stale socket a killed door
// left there is replaced; `--watch` alone lists the node, and nothing once
// the door has ended and removed its socket.
TEST(NodeConsole, StaleSocketIsReplacedAndTheNodeListed) {
  const std::string dir = makeWorkDir("watch_stale");
  const std::string consoles = makeWorkDir("watch_stale_sockets", false);
  leaveStaleSocket(consoles + "/almsgate-node1.sock");
  leaveStaleSocket(consoles + "/almsgate-node7.sock");
  EXPECT_NE(
      watchList(dir, {{"ALMS_CONSOLE_DIR", consoles}}).find("No running nodes in " + consoles),
      std::string::npos);

  DoorProcess door(
      {dir, {"ALMSG.CFG", "FD"}, {{"ALMS_CONSOLE_DIR", consoles}}, CallerWiring::headless});
  ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
  const std::string listed = watchList(dir, {{"ALMS_CONSOLE_DIR", consoles}});
  EXPECT_NE(listed.find("node 1  " + consoles + "/almsgate-node1.sock"), std::string::npos)
      << listed;
  EXPECT_EQ(listed.find("node 7"), std::string::npos) << listed;
  DoorProcess watcher(watcherRun(dir, {"1"}, {{"ALMS_CONSOLE_DIR", consoles}}));
  ASSERT_TRUE(waitBoth(door, watcher, [&] {
    return watcher.console().screenText().find("Press (ENTER)") != std::string::npos;
  })) << bothScreens(door, watcher);
  door.caller().hangUp();
  EXPECT_EQ(door.waitExit(10s), 0);
  EXPECT_EQ(watcher.waitExit(10s), 0);
  EXPECT_FALSE(std::filesystem::exists(consoles + "/almsgate-node1.sock"));
  EXPECT_NE(watchList(dir, {{"ALMS_CONSOLE_DIR", consoles}}).find("No running nodes"),
            std::string::npos);
}

// A second door for a node whose socket a running door holds does not take
// it over: it runs its session unwatched and says why in the error log. A
// file of that name that is not a socket is left alone the same way.
TEST(NodeConsole, SocketOfARunningDoorIsNotTakenOver) {
  const std::string dir = makeWorkDir("watch_taken");
  DoorProcess first({dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::headless});
  ASSERT_TRUE(first.expectCallerBytes("Press (")) << first.caller().screenText();
  const std::string second = makeWorkDir("watch_taken_second");
  DoorProcess other(
      {second, {"ALMSG.CFG", "FD"}, {{"ALMS_CONSOLE_DIR", dir}}, CallerWiring::headless});
  ASSERT_TRUE(other.expectCallerBytes("Press (")) << other.caller().screenText();
  EXPECT_NE(readFile(second + "/LINTEL.ERR")
                .find("Lintel: SYSOP CONSOLE NOT PUBLISHED: " + dir +
                      "/almsgate-node1.sock is in use by another running door of the same node"),
            std::string::npos)
      << readFile(second + "/LINTEL.ERR");
  other.caller().hangUp();
  EXPECT_EQ(other.waitExit(10s), 0);
  // The first door's socket is still there and still its own.
  DoorProcess watcher(watcherRun(dir, {"1"}));
  first.caller().type("\r");
  ASSERT_TRUE(first.expectCallerBytes("Press (")) << first.caller().screenText();
  ASSERT_TRUE(waitBoth(first, watcher, [&] {
    return watcher.console().screenText().find("SUPPORT LEVEL") != std::string::npos;
  })) << bothScreens(first, watcher);
  first.caller().hangUp();
  EXPECT_EQ(first.waitExit(10s), 0);
  EXPECT_EQ(watcher.waitExit(10s), 0);

  const std::string plain = makeWorkDir("watch_plain_file");
  writeFile(plain + "/almsgate-node1.sock", "not a socket");
  DoorProcess third({plain, {"ALMSG.CFG", "FD"}, {}, CallerWiring::headless});
  ASSERT_TRUE(third.expectCallerBytes("Press (")) << third.caller().screenText();
  third.caller().hangUp();
  EXPECT_EQ(third.waitExit(10s), 0);
  EXPECT_EQ(readFile(plain + "/almsgate-node1.sock"), "not a socket");
  EXPECT_NE(readFile(plain + "/LINTEL.ERR").find("almsgate-node1.sock exists and is not a socket"),
            std::string::npos);
}

// Watching a node that runs no door says so on standard error, exit code 1.
TEST(NodeConsole, WatchingANodeWithoutADoorFails) {
  const std::string dir = makeWorkDir("watch_none", false);
  DoorProcess watcher(watcherRun(dir, {"4"}));
  EXPECT_EQ(watcher.waitExit(10s), 1);
  EXPECT_NE(watcher.console().screenText().find(
                "almsdoor: cannot watch node 4: ./almsgate-node4.sock: no such node socket"),
            std::string::npos)
      << watcher.console().screenText();
}

}  // namespace
}  // namespace alms::e2e
