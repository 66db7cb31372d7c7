// Callers who stop reading or never stop sending: the door keeps its watch
// (the sysop's F8, SIGTERM) and ends the normal way, the drop file written
// back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <chrono>
#include <memory>
#include <string>

#include "door_process.h"
#include "pty_terminal.h"
#include "socket_caller.h"

namespace alms::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kF8 = "\x1b[19~";

// The drop file's time is set far back before the run; a write-back makes
// it new again.
void ageDropFile(const std::string& dir) {
  const timeval old[2] = {{978307200, 0}, {978307200, 0}};  // 2001-01-01
  ASSERT_EQ(utimes((dir + "/DOOR.SYS").c_str(), old), 0);
}
bool dropFileWrittenBack(const std::string& dir) {
  struct stat st {};
  return stat((dir + "/DOOR.SYS").c_str(), &st) == 0 && st.st_mtime > 978307200 + 86400;
}

// A price list far larger than any line's buffers, so the door is still
// sending it when the caller stops reading.
void bigPriceList(const std::string& dir) {
  std::string art;
  while (art.size() < 400 * 1024) art += "\x1b[1;33m  Gold patron ........ $100  \x1b[0m\r\n";
  writeFile(dir + "/PRICEG", art);
}

// Bytes sent to the caller and not read yet, on the caller's end.
int unread(int fd) {
  int n = 0;
  return ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

enum class Line { pty, socket };
enum class Ending { f8, sigterm };

struct StopCase {
  const char* name;
  Line line;
  Ending ending;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class CallerStopsReading : public ::testing::TestWithParam<StopCase> {};

TEST_P(CallerStopsReading, SysopAndSignalsStillEndTheSession) {
  const StopCase& c = GetParam();
  const std::string dir = makeWorkDir(std::string("stop_reading_") + c.name);
  bigPriceList(dir);
  ageDropFile(dir);

  PtyTerminal pty;
  SocketCaller socket;
  std::string com1;
  if (c.line == Line::pty) {
    com1 = pty.slavePath();
  } else {
    // Small buffers on both sides, so little of the price list is in flight.
    const int small = 4096;
    setsockopt(socket.doorFd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    com1 = "fd:" + std::to_string(socket.doorFd());
  }
  DoorProcess door(DoorRun{dir, {"ALMSG.CFG"}, {{"ALMS_COM1", com1}}, CallerWiring::none});
  socket.releaseDoorEnd();
  const auto pump = [&] { return c.line == Line::pty ? pty.pump() : socket.pump(); };
  const auto received = [&]() -> const std::string& {
    return c.line == Line::pty ? pty.received() : socket.received();
  };
  ASSERT_TRUE(door.waitFor(
      [&] {
        pump();
        return received().find("Press (") != std::string::npos;
      },
      15s))
      << received();
  pty.closeSlave();  // the door has its own
  if (c.line == Line::pty) {
    pty.type("\r");
  } else {
    socket.type("\r");
  }

  // From here the caller reads nothing. The door fills the line and waits
  // to send: the unread count grows, then stands still.
  const int callerFd = c.line == Line::pty ? pty.masterFd() : socket.fd();
  int last = -1, still = 0;
  ASSERT_TRUE(door.waitFor(
      [&] {
        const int now = unread(callerFd);
        still = now > 0 && now == last ? still + 1 : 0;
        last = now;
        return still >= 10;  // about 200 ms unchanged
      },
      15s));
  ASSERT_FALSE(door.exited());

  if (c.ending == Ending::f8) {
    // Again every half second: a key that lands between two blocks of the
    // price list stops the list instead, as any key does.
    int looks = 0;
    door.waitFor(
        [&] {
          if (looks++ % 25 == 0) door.console().type(kF8);
          return door.exited();
        },
        10s);
  } else {
    kill(door.pid(), SIGTERM);
  }
  EXPECT_EQ(door.waitExit(10s), 0) << door.console().screenText();
  EXPECT_TRUE(dropFileWrittenBack(dir));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CallerStopsReading,
    ::testing::Values(StopCase{"PtyF8", Line::pty, Ending::f8},
                      StopCase{"PtySigterm", Line::pty, Ending::sigterm},
                      StopCase{"SocketF8", Line::socket, Ending::f8},
                      StopCase{"SocketSigterm", Line::socket, Ending::sigterm}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST(CallerNeverStopsSending, GetsTheTitleAfterTheAnsiCheckAndEndsOnSigterm) {
  const std::string dir = makeWorkDir("flood_socket");
  ageDropFile(dir);
  SocketCaller caller;
  DoorProcess door(DoorRun{dir,
                           {"ALMSG.CFG"},
                           {{"ALMS_COM1", "fd:" + std::to_string(caller.doorFd())}},
                           CallerWiring::none});
  caller.releaseDoorEnd();
  // NUL bytes: no prompt takes them as an answer, so the door stays on the
  // title page while they keep coming.
  const std::string flood(64 * 1024, '\0');
  EXPECT_TRUE(door.waitFor(
      [&] {
        caller.flood(flood);
        return caller.received().find("Version 2.0") != std::string::npos;
      },
      10s));
  kill(door.pid(), SIGTERM);
  EXPECT_TRUE(door.waitFor(
      [&] {
        caller.flood(flood);
        return door.waitExit(0ms) == 0;
      },
      10s));
  EXPECT_TRUE(dropFileWrittenBack(dir));
}

TEST(CallerNeverStopsSending, EndlessDeviceEndsOnSigterm) {
  const std::string dir = makeWorkDir("flood_zero");
  ageDropFile(dir);
  DoorProcess door(DoorRun{dir, {"ALMSG.CFG"}, {{"ALMS_COM1", "/dev/zero"}}, CallerWiring::none});
  // The title on the sysop's screen: past the ANSI check, reading the line.
  ASSERT_TRUE(door.waitForConsoleText("Version 2.0", 10s)) << door.console().screenText();
  kill(door.pid(), SIGTERM);
  EXPECT_EQ(door.waitExit(10s), 0);
  EXPECT_TRUE(dropFileWrittenBack(dir));
}

}  // namespace
}  // namespace alms::e2e
