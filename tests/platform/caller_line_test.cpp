#include "platform/caller_line.h"
#include "platform/event_wait.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <poll.h>

#include "line_pairs.h"
#include "platform/failure.h"
#include "platform/shell.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

using namespace alms::linetest;
using Kind = LineAddress::Kind;

Environment withCom(int port, const std::string& value) {
  Environment env;
  env.set("ALMS_COM" + std::to_string(port), value);
  return env;
}

struct AddressCase {
  int port;
  std::optional<std::string> value;
  LineAddress expected;
};

TEST(ComLineAddress, ValuesAndDefaults) {
  const AddressCase cases[] = {
      {1, std::nullopt, {Kind::device, "/dev/ttyS0", -1}},
      {4, std::nullopt, {Kind::device, "/dev/ttyS3", -1}},
      {2, "/dev/ttyUSB0", {Kind::device, "/dev/ttyUSB0", -1}},
      {1, "fd:5", {Kind::descriptor, "", 5}},
      {1, "fd:0", {Kind::descriptor, "", 0}},
      {3, "telnet:12", {Kind::telnet, "", 12}},
      {9, "fd:7", {Kind::descriptor, "", 7}},
      {1, "FD:5", {Kind::device, "FD:5", -1}},  // prefixes are lower case; else a path
  };
  for (const auto& c : cases) {
    const Environment env = c.value ? withCom(c.port, *c.value) : Environment{};
    EXPECT_EQ(comLineAddress(c.port, env), c.expected)
        << c.port << " " << c.value.value_or("unset");
  }
}

TEST(ComLineAddress, MalformedOrUnknownIsDeviceUnavailable) {
  const std::pair<int, std::string> cases[] = {
      {1, "fd:"},     {1, "fd:x"}, {1, "fd:-1"}, {1, "fd:3x"}, {1, "fd:99999999999"},
      {1, "telnet:"}, {5, ""},     {-1, ""},
  };
  for (const auto& [port, value] : cases) {
    try {
      comLineAddress(port, withCom(port, value));
      ADD_FAILURE() << "accepted COM" << port << "=" << value;
    } catch (const Failure& f) {
      EXPECT_EQ(f.errorNumber(), error::deviceUnavailable) << value;
    }
  }
}

TEST(OpenComLine, PortZeroIsNoLine) {
  EXPECT_EQ(openComLine(0, LineSettings{}, Environment{}), nullptr);
}

TEST(OpenComLine, MissingDeviceIsFileNotFound) {
  try {
    openComLine(2, LineSettings{}, withCom(2, "/dev/no-such-modem"));
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::fileNotFound);
  }
}

TEST(OpenComLine, DescriptorLineUsesTheBbsDescriptorAndLeavesItOpen) {
  SocketPair s;
  auto line = openComLine(1, LineSettings{}, withCom(1, "fd:" + std::to_string(s.door)));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->pollFd(), s.door);
  put(s.peer,
      "\xff"
      "1");
  EXPECT_EQ(readAll(*line),
            "\xff"
            "1");  // plain bytes: no telnet decoding
  line->send("\xff");
  EXPECT_EQ(takeWaiting(s.peer), "\xff");
  line->close();
  EXPECT_NE(fcntl(s.door, F_GETFD), -1);
}

// The sysop's shell and the print command must not hold the caller's line:
// a job left running would keep the caller connected after the door ends.
TEST(OpenComLine, InheritedLineIsNotPassedToTheShell) {
  test::ScratchDir dir;
  for (const std::string prefix : {"fd:", "telnet:"}) {
    SocketPair s;
    auto line = openComLine(1, LineSettings{}, withCom(1, prefix + std::to_string(s.door)));
    const std::string script = "if [ -e /proc/$$/fd/" + std::to_string(s.door) +
                               " ]; then echo held; " + "else echo free; fi > '" + (dir / "seen") +
                               "'";
    test::writeFile(dir / "sh", "#!/bin/sh\n" + script + "\n");
    ASSERT_EQ(chmod((dir / "sh").c_str(), 0700), 0);
    HeadlessTerminal terminal;
    runSysopShell(terminal, Environment(std::map<std::string, std::string>{{"SHELL", dir / "sh"}}));
    EXPECT_EQ(dir.read("seen"), "free\n") << prefix;
  }
}

TEST(OpenComLine, TelnetLineNegotiates) {
  SocketPair s;
  auto line = openComLine(1, LineSettings{}, withCom(1, "telnet:" + std::to_string(s.door)));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(takeWaiting(s.peer).substr(0, 3), "\xff\xfb\x01");
}

TEST(OpenComLine, ClosedDescriptorIsDeviceUnavailable) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ::close(fds[0]);
  ::close(fds[1]);
  for (const std::string prefix : {"fd:", "telnet:"}) {
    try {
      openComLine(1, LineSettings{}, withCom(1, prefix + std::to_string(fds[0])));
      ADD_FAILURE() << prefix;
    } catch (const Failure& f) {
      EXPECT_EQ(f.errorNumber(), error::deviceUnavailable);
    }
  }
}

// The telnet protocol on a pipe would leave the door waiting for a
// negotiation that never comes.
TEST(OpenComLine, TelnetOnANonSocketIsDeviceUnavailable) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  try {
    openComLine(1, LineSettings{}, withCom(1, "telnet:" + std::to_string(fds[0])));
    ADD_FAILURE() << "a pipe taken as a telnet socket";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::deviceUnavailable);
    EXPECT_NE(f.detail().find("not a socket"), std::string::npos);
  }
  ::close(fds[0]);
  ::close(fds[1]);
}

// Signal dispositions are process-wide, so these run in a child process.
TEST(HangupHandler, SighupMarksTheCarrierLost) {
  EXPECT_EXIT(
      {
        installHangupHandler();
        SocketPair s;
        auto line = openComLine(1, LineSettings{}, withCom(1, "fd:" + std::to_string(s.door)));
        const bool before = hangupSeen() || line->carrierLost();
        raise(SIGHUP);
        _exit(!before && hangupSeen() && line->carrierLost() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A BBS ends a door it gives up on with SIGTERM (or SIGINT from a script);
// the door takes it as a lost caller so the terminals are restored and the
// drop file written back, instead of dying raw.
TEST(HangupHandler, TerminatingSignalsMarkTheCarrierLost) {
  for (int sig : {SIGTERM, SIGINT}) {
    EXPECT_EXIT(
        {
          installHangupHandler();
          SocketPair s;
          auto line = openComLine(1, LineSettings{}, withCom(1, "fd:" + std::to_string(s.door)));
          const bool before = hangupSeen() || line->carrierLost();
          raise(sig);
          _exit(!before && hangupSeen() && line->carrierLost() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << sig;
  }
}

// A signal that comes just before a wait starts must still wake it: the
// handler leaves a byte that the wait polls, and the wait takes it again.
int signalBeforeAWait() {
  installHangupHandler();
  if (hangupWakeFd() < 0) return 2;
  raise(SIGTERM);
  pollfd p{hangupWakeFd(), POLLIN, 0};
  if (poll(&p, 1, 0) != 1) return 3;
  PollWait().wait(-1, -1, 60000);  // returns at once: the byte is there
  p.revents = 0;
  return poll(&p, 1, 0) == 0 && hangupSeen() ? 0 : 4;
}

TEST(HangupHandler, SignalBeforeAWaitStillWakesIt) {
  EXPECT_EXIT(_exit(signalBeforeAWait()), ::testing::ExitedWithCode(0), "");
}

// A second one ends a door that does not stop (a local session has no line
// whose loss ends it).
TEST(HangupHandler, SecondTerminatingSignalEndsTheProgram) {
  EXPECT_EXIT(
      {
        installHangupHandler();
        raise(SIGTERM);
        raise(SIGTERM);
        _exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

TEST(HangupHandler, SigpipeIsIgnored) {
  EXPECT_EXIT(
      {
        installHangupHandler();
        int fds[2];
        if (pipe(fds) != 0) _exit(2);
        ::close(fds[0]);
        const bool failed = ::write(fds[1], "x", 1) == -1 && errno == EPIPE;
        _exit(failed ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(StdioLine, NoLineWhenStandardInputIsClosed) {
  EXPECT_EXIT(
      {
        ::close(0);
        _exit(openStdioLine() == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(StdioLine, ReadsZeroAndWritesOne) {
  SocketPair in, out;
  EXPECT_EXIT(
      {
        if (dup2(in.door, 0) < 0 || dup2(out.door, 1) < 0) _exit(2);
        auto line = openStdioLine();
        if (!line || line->pollFd() != 0) _exit(3);
        if (::write(in.peer, "k", 1) != 1) _exit(4);
        if (line->readByte() != 'k') _exit(5);
        line->send("sent");
        char buf[8] = {};
        if (::read(out.peer, buf, sizeof buf) != 4 || std::string(buf) != "sent") _exit(6);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace alms
