// almsdoor started the way a BBS or a sysop starts it: the start-up errors,
// the error log, and a caller who hangs up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "door_process.h"

namespace alms::e2e {
namespace {

using namespace std::chrono_literals;

int countLines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// The terminal is back in its ordinary (cooked, echoing) mode.
void expectCookedTerminal(const std::string& slavePath) {
  int fd = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios t{};
  ASSERT_EQ(tcgetattr(fd, &t), 0);
  close(fd);
  EXPECT_TRUE(t.c_lflag & ECHO);
  EXPECT_TRUE(t.c_lflag & ICANON);
}

TEST(DoorStartup, EmptyConfigurationPathShowsTheBigErrorScreen) {
  DoorProcess door({makeWorkDir("noconfig", false), {}, {}, CallerWiring::none});
  ASSERT_TRUE(door.waitForConsoleText("No Configuration file has been specified!"));
  EXPECT_EQ(door.console().row(20).substr(19), "No Configuration file has been specified!");
  // The block letters are drawn from "#" between rows 8 and 15.
  EXPECT_NE(door.console().row(8).find('#'), std::string::npos);
  EXPECT_EQ(door.waitExit(), 0);
}

TEST(DoorStartup, MissingConfigurationFileIsLoggedAsError53) {
  const std::string dir = makeWorkDir("missingcfg", false);
  DoorProcess door({dir, {"NOSUCH.CFG"}, {}, CallerWiring::none});
  ASSERT_TRUE(door.waitForConsoleText("File not found"));
  EXPECT_EQ(door.waitExit(), 0);
  const std::string log = readFile(dir + "/LINTEL.ERR");
  EXPECT_EQ(countLines(log), 1);
  EXPECT_EQ(log.rfind("Lintel: ERROR #  53  in Line", 0), 0u) << log;
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

TEST(DoorStartup, MissingConfigurationFileLeavesTheTerminalAsItWas) {
  const std::string dir = makeWorkDir("restored", false);
  DoorProcess door({dir, {"NOSUCH.CFG"}, {}, CallerWiring::none});
  ASSERT_EQ(door.waitExit(), 0);
  expectCookedTerminal(door.console().slavePath());
}

TEST(DoorStartup, DropFileOfNoKnownTypePrintsTheConfigurationError) {
  const std::string dir = makeWorkDir("unknowntype", false);
  writeFile(dir + "/BAD.CFG", "C:\\BBS\\CALLER.XYZ\r\nTest BBS\r\nDana\r\nReyes\r\n");
  DoorProcess door({dir, {"BAD.CFG"}, {}, CallerWiring::none});
  ASSERT_TRUE(door.waitForConsoleText(
      "DORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, TRIBBS.SYS or DOOR32.SYS"));
  const std::string screen = door.console().screenText();
  EXPECT_NE(screen.find("Configuration error!  You must specify the path to one of the following:"),
            std::string::npos);
  EXPECT_NE(screen.find("USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,"),
            std::string::npos);
  EXPECT_EQ(door.waitExit(), 0);
}

// A caller on standard input and output ("FD") who hangs up: the door goes
// through the carrier-loss end, writes the drop file back and exits at once.
TEST(DoorHangup, CallerOnStandardIoHangsUp) {
  const std::string dir = makeWorkDir("hangupfd");
  const std::string before = readFile(dir + "/DOOR.SYS");
  DoorProcess door({dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::stdio});
  ASSERT_TRUE(door.waitForCallerText("Almsgate")) << door.caller().screenText();
  door.caller().hangUp();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(door.waitExit(10s), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_NE(door.console().screenText().find("Carrier lost"), std::string::npos)
      << door.console().screenText();
  // Written back whole: every line of the BBS's file, the caller's still his.
  const std::string after = readFile(dir + "/DOOR.SYS");
  EXPECT_EQ(countLines(after), countLines(before));
  EXPECT_NE(after.find("JOHN CALLER\r\n"), std::string::npos);
  EXPECT_EQ(readFile(dir + "/donor.dat"), "");
}

// A BBS or the system ending the door (SIGTERM) in a local session: the
// sysop's terminal comes back as it was, and the exit code is 0.
TEST(DoorSignals, TerminationEndsALocalSessionCleanly) {
  const std::string dir = makeWorkDir("sigterm");
  DoorProcess door({dir, {"ALMSG.CFG", "LOCAL"}, {}, CallerWiring::none});
  ASSERT_TRUE(door.waitForConsoleText("Press (ENTER) to Continue")) << door.console().screenText();
  kill(door.pid(), SIGTERM);
  EXPECT_EQ(door.waitExit(10s), 0);
  expectCookedTerminal(door.console().slavePath());
}

// A caller on a serial line (ALMS_COM1 names a pty slave) who hangs up.
TEST(DoorHangup, CallerOnComPortHangsUp) {
  const std::string dir = makeWorkDir("hangupcom");
  DoorProcess door({dir, {"ALMSG.CFG"}, {}, CallerWiring::comPort});
  ASSERT_TRUE(door.waitForCallerText("Almsgate")) << door.console().screenText();
  door.caller().hangUp();
  EXPECT_EQ(door.waitExit(10s), 0);
  EXPECT_NE(readFile(dir + "/DOOR.SYS").find("JOHN CALLER\r\n"), std::string::npos);
}

}  // namespace
}  // namespace alms::e2e
