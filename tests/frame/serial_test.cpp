/*
 * Checks SerialService, which opens a caller line through an opener function given the port, the
 * wiring and the settings. It then passes reads, writes, DTR and closing on to that line, and
 * turns a lost carrier into a one-shot event, but only while the event is armed. A null line from
 * the opener leaves the service disabled rather than failing. Other tests cover the pacing of
 * waits when a line discards input, and the door's opener, which takes a device from the
 * environment or a DOOR32.SYS descriptor.
 */
#include "frame/serial.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "frame/door_line_opener.h"
#include "platform/failure.h"
#include "session_fixture.h"

namespace alms {
namespace {

class SerialTest : public ::testing::Test {
 protected:
  test::ScriptedLine caller;
  bool answer = true;
  int opened = 0;
  // The opener counts its calls and hands out a KeptLine over caller, so tests can inspect what
  // the service did to caller. With answer false it returns null instead.
  SerialService serial{[this](int, bool, const LineSettings&) {
    ++opened;
    std::unique_ptr<CallerLine> line;
    if (answer) line = std::make_unique<test::KeptLine>(caller);
    return line;
  }};
};

// Each openPort passes its arguments to the opener unchanged, including a default LineSettings
// whose baud is 0. A port can be opened again after closePort.
TEST_F(SerialTest, OpenerTakesThePortTheWiringAndTheSettings) {
  std::vector<std::tuple<int, bool, long>> calls;
  SerialService recording([&](int port, bool callerOnStdio, const LineSettings& settings) {
    calls.emplace_back(port, callerOnStdio, settings.baud);
    return std::make_unique<test::KeptLine>(caller);
  });
  recording.openPort(2, false, LineSettings{8, 0, 2400, 3});
  EXPECT_TRUE(recording.isOpen());
  recording.closePort();
  recording.openPort(1, true, LineSettings{});
  EXPECT_EQ(calls, (std::vector<std::tuple<int, bool, long>>{{2, false, 2400}, {1, true, 0}}));
}

// With no line every call does nothing: nothing can be read, no carrier loss or event is reported,
// and pollFd is -1.
TEST_F(SerialTest, NoLineIsADisabledService) {
  answer = false;
  serial.openPort(0, false, {});
  serial.armCarrierEvent(true);
  serial.sendText("hello");
  EXPECT_FALSE(serial.charAvailable());
  EXPECT_EQ(serial.readChar(), 0);
  EXPECT_FALSE(serial.carrierLost());
  EXPECT_EQ(serial.pollFd(), -1);
  EXPECT_FALSE(serial.takeCarrierEvent());
  serial.closePort();
}

// A Failure thrown by the opener reaches the caller of openPort.
TEST_F(SerialTest, OpenFailurePropagates) {
  SerialService failing([](int, bool, const LineSettings&) -> std::unique_ptr<CallerLine> {
    throw Failure(error::deviceUnavailable);
  });
  EXPECT_THROW(failing.openPort(1, false, {}), Failure);
}

TEST_F(SerialTest, BytesInAndOut) {
  serial.openPort(1, false, {});
  caller.type("ab");
  EXPECT_TRUE(serial.charAvailable());
  EXPECT_EQ(serial.readChar(), 'a');
  // flushInput drops the unread "b", so the next read returns 0.
  serial.flushInput();
  EXPECT_EQ(serial.readChar(), 0);
  serial.sendText("hi");
  EXPECT_EQ(caller.sent, "hi");
  serial.setDtr(false);
  EXPECT_FALSE(caller.dtr);
}

// On a lost line, only sending and the availability check raise the event. A read returns what it
// can, and polling carrierLost reports the loss without raising. A raised event can be taken only
// once.
TEST_F(SerialTest, CarrierEventRaisedOnlyWhenArmed) {
  struct Case {
    bool armed;
    void (*step)(SerialService&);
    bool raised;
  } cases[] = {
      {true, [](SerialService& s) { s.sendText("x"); }, true},
      {true, [](SerialService& s) { s.charAvailable(); }, true},
      {true, [](SerialService& s) { s.readChar(); }, false},  // a read takes what is there
      {false, [](SerialService& s) { s.sendText("x"); }, false},
      {true, [](SerialService& s) { s.carrierLost(); }, false},  // polling is not an event
  };
  for (const Case& c : cases) {
    // Sets the loss before each reopen, so every case starts with a lost line.
    caller.lost = true;
    serial.openPort(1, false, {});
    serial.armCarrierEvent(c.armed);
    c.step(serial);
    EXPECT_EQ(serial.takeCarrierEvent(), c.raised);
    EXPECT_FALSE(serial.takeCarrierEvent());  // taken once
  }
}

// Disarming clears an event that was already raised.
TEST_F(SerialTest, DisarmingDropsARaisedEvent) {
  serial.openPort(1, false, {});
  caller.lost = true;
  serial.armCarrierEvent(true);
  serial.sendText("x");
  serial.armCarrierEvent(false);
  EXPECT_FALSE(serial.takeCarrierEvent());
}

// closePort closes the line and returns the service to its unopened state.
TEST_F(SerialTest, CloseReleasesTheLine) {
  serial.openPort(1, false, {});
  serial.closePort();
  EXPECT_TRUE(caller.closed);
  EXPECT_FALSE(serial.isOpen());
  EXPECT_EQ(serial.pollFd(), -1);
}

// A line that reads a bufferful at each look and hands out none of it, as a
// UTF-8 line does with a flood of malformed bytes.
class SwallowingLine : public test::ScriptedLine {
 public:
  // Each look adds a 4096-byte bufferful to the dropped count, yet reports nothing to read.
  bool byteAvailable() override {
    taken_ += 4096;
    return false;
  }
  // Reading goes through byteAvailable, so a read counts a bufferful as well.
  int readByte() override { return byteAvailable() ? 0 : -1; }
  // Returns the count and resets it, so each bufferful is reported once.
  int takeDroppedCount() override { return std::exchange(taken_, 0); }

 private:
  int taken_ = 0;
};

// Records each wait's descriptor and time-out without sleeping.
class RecordingWait : public EventWait {
 public:
  void wait(int lineFd, int, int64_t timeoutMs) override {
    lineFds.push_back(lineFd);
    timeouts.push_back(timeoutMs);
  }
  std::vector<int> lineFds;
  std::vector<int64_t> timeouts;
};

// readChar and charAvailable each drop a bufferful. waitForInput then pauses 100 ms with no line
// descriptor, instead of waiting up to 1000 ms on the line.
TEST(SerialPacing, InputTheLineSwallowedIsPacedLikeInputItHandedOut) {
  SerialService serial{
      [](int, bool, const LineSettings&) { return std::unique_ptr<CallerLine>(); }};
  serial.attach(std::make_unique<SwallowingLine>());
  RecordingWait waiter;
  for (int look = 0; look < 3; ++look) {
    EXPECT_EQ(serial.readChar(), 0);
    EXPECT_FALSE(serial.charAvailable());
    serial.waitForInput(waiter, -1, 1000);
  }
  // Each look took in two bufferfuls: each wait is the pause, not the line.
  EXPECT_EQ(waiter.timeouts, (std::vector<int64_t>{100, 100, 100}));
  EXPECT_EQ(waiter.lineFds, (std::vector<int>{-1, -1, -1}));
}

// Once the line has nothing left and has dropped nothing, the wait uses the full 1000 ms time-out.
TEST(SerialPacing, AQuietLineIsWaitedOn) {
  test::ScriptedLine* line = nullptr;
  SerialService serial{
      [](int, bool, const LineSettings&) { return std::unique_ptr<CallerLine>(); }};
  auto owned = std::make_unique<test::ScriptedLine>();
  line = owned.get();
  serial.attach(std::move(owned));
  line->type("ab");
  RecordingWait waiter;
  EXPECT_EQ(serial.readChar(), 'a');
  EXPECT_EQ(serial.readChar(), 'b');
  EXPECT_FALSE(serial.charAvailable());
  serial.waitForInput(waiter, -1, 1000);
  EXPECT_EQ(waiter.timeouts, (std::vector<int64_t>{1000}));
}

// Port 0 gives no line, which the service treats as disabled.
TEST(DoorLineOpener, PortZeroIsNoLine) {
  const Environment env;
  const CallerSession session;
  EXPECT_EQ(makeDoorLineOpener(env, session)(0, false, LineSettings{}), nullptr);
}

TEST(DoorLineOpener, MissingDeviceFails) {
  Environment env;
  // ALMS_COM2 names the device for port 2, and a path that does not exist fails to open.
  env.set("ALMS_COM2", "/nonexistent/almsgate-tty");
  const CallerSession session;
  EXPECT_THROW(makeDoorLineOpener(env, session)(2, false, LineSettings{}), Failure);
}

// DOOR32.SYS hands over a descriptor: its comm type says what must be there.
TEST(DoorLineOpener, Door32HandleMustMatchItsCommType) {
  // Three kinds of descriptor: a socket, a pipe end, and the numbers of a pipe that has already
  // been closed.
  int sockets[2], pipeFds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  ASSERT_EQ(pipe(pipeFds), 0);
  int closedFds[2];
  ASSERT_EQ(pipe(closedFds), 0);
  ::close(closedFds[0]);
  ::close(closedFds[1]);
  const struct {
    int16_t commType;
    int handle;
    bool opens;
  } cases[] = {
      {2, sockets[0], true},  {1, sockets[0], true},    {1, pipeFds[0], true},
      {2, pipeFds[0], false}, {2, closedFds[0], false}, {1, closedFds[0], false},
  };
  const Environment env;
  for (const auto& c : cases) {
    CallerSession session;
    session.dropFileType = DropFileType::door32Sys;
    session.commType = c.commType;
    session.lineHandle = c.handle;
    const auto open = makeDoorLineOpener(env, session);
    if (c.opens) {
      EXPECT_NE(open(1, false, LineSettings{}), nullptr) << c.commType << " " << c.handle;
    } else {
      try {
        open(1, false, LineSettings{});
        ADD_FAILURE() << c.commType << " " << c.handle;
      } catch (const Failure& f) {
        EXPECT_EQ(f.errorNumber(), error::deviceUnavailable);
      }
    }
  }
  // Closes the descriptors the test opened; the closed pair needs nothing more.
  for (int fd : {sockets[0], sockets[1], pipeFds[0], pipeFds[1]}) ::close(fd);
}

// A local DOOR32.SYS opens no line at all.
TEST(DoorLineOpener, Door32LocalIsNoLine) {
  const Environment env;
  CallerSession session;
  session.dropFileType = DropFileType::door32Sys;
  session.commType = 0;
  EXPECT_EQ(makeDoorLineOpener(env, session)(0, false, LineSettings{}), nullptr);
}

}  // namespace
}  // namespace alms
