// DOOR32.SYS through the whole door: the BBS (played by the test) accepts
// the caller's TCP connection, leaves the socket open for the door and names
// it in the drop file; a local session; a handle that is not what the file
// says it is.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "door_process.h"
#include "pledge_pages.h"
#include "socket_caller.h"

namespace alms::e2e {
namespace {

using namespace std::chrono_literals;

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// The demo configuration, reading a DOOR32.SYS from the BBS directory.
void configureForDoor32(const std::string& dir) {
  std::string cfg = readFile(dir + "/ALMSG.CFG");
  cfg.replace(0, cfg.find("\r\n"), "DOOR32.SYS");
  writeFile(dir + "/ALMSG.CFG", cfg);
}

std::string door32Sys(int commType, int handle) {
  return crlf({std::to_string(commType), std::to_string(handle), "38400", "Test BBS 1.0", "12",
               "Jane Donor", "jdonor", "50", "60", "1", "2"});
}

// Written by the BBS in lower case: the door finds it in any case.
constexpr const char* kDiskName = "/door32.sys";

class Door32Telnet : public ::testing::Test {
 protected:
  bool expect(const std::string& text) { return caller_.expect(*door_, text); }
  void answer(const std::string& prompt, const std::string& keys) {
    ASSERT_TRUE(expect(prompt)) << "waiting for: " << prompt;
    caller_.type(keys);
  }

  SocketCaller caller_;
  std::unique_ptr<DoorProcess> door_;
};

TEST_F(Door32Telnet, CallerOnTheHandedSocketMakesAPledge) {
  const std::string dir = makeWorkDir("door32_telnet");
  configureForDoor32(dir);
  const std::string dropFile = door32Sys(2, caller_.doorFd());
  writeFile(dir + kDiskName, dropFile);
  door_ = std::make_unique<DoorProcess>(DoorRun{dir, {"ALMSG.CFG"}, {}, CallerWiring::none});

  // The door opens the negotiation: it will echo.
  ASSERT_TRUE(expect(std::string("\xff\xfb\x01", 3)));
  caller_.releaseDoorEnd();
  // The client agrees and offers its own options (window size, terminal type).
  caller_.type(std::string("\xff\xfd\x01\xff\xfd\x03\xff\xfb\x00\xff\xfb\x1f\xff\xfb\x18", 15));
  answer("Press (", "\r\n");  // title
  answer("Press (", "\r");    // price list; Enter as CR NUL in two writes
  caller_.type(std::string("\0", 1));
  answer("Do you wish to continue with your donation? (Y/n) ", "y");
  // A window-size sub-negotiation split across two writes: none of its bytes
  // may reach the name.
  ASSERT_TRUE(expect("  First Name:  "));
  caller_.type(std::string("\xff\xfa\x1f\x00", 4));
  caller_.type(std::string("\x50\x00\x19\xff\xf0", 5));
  // A 0xFF data byte (IAC IAC) is no key a name can hold; the letters after
  // it still are, even with the pair split across writes.
  caller_.type("ja\xff");
  caller_.type("\xffne\r\n");
  answerPages(pagesFrom(pledgePages({.amount = "40", .enter = "\r\n"}), "   Last Name:  "),
              [&](const Page& page) { answer(page.prompt, page.keys); });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(expect("reloads."));
  EXPECT_EQ(door_->waitExit(), 0);

  const std::string donor = readFile(dir + "/donor.dat");
  EXPECT_NE(donor.find("\"JANE\"\r\n\"DONOR\"\r\n"), std::string::npos) << donor;
  EXPECT_NE(donor.find("\r\n\"40\"\r\n"), std::string::npos) << donor;
  // DOOR32.SYS is the BBS's alone: nothing is written back into it.
  EXPECT_EQ(readFile(dir + kDiskName), dropFile);
  EXPECT_FALSE(std::filesystem::exists(dir + "/LINTEL.ERR"));
  EXPECT_FALSE(caller_.pump());  // the door let go of the connection
}

// Comm type 0: the sysop's own session, no line. The drop file is found as
// the setup guides configure it: in the node's directory, named by PCBDIR.
TEST(Door32Local, RunsOnTheConsoleAndLeavesTheFile) {
  const std::string dir = makeWorkDir("door32_local");
  std::string cfg = readFile(dir + "/ALMSG.CFG");
  cfg.replace(0, cfg.find("\r\n"), "%PCBDIR%/DOOR32.SYS");
  writeFile(dir + "/ALMSG.CFG", cfg);
  const std::string dropFile = door32Sys(0, 0);
  std::filesystem::create_directories(dir + "/temp1");
  writeFile(dir + "/temp1" + kDiskName, dropFile);
  DoorProcess door({dir, {"ALMSG.CFG"}, {{"PCBDIR", dir + "/temp1"}}, CallerWiring::none});
  ASSERT_TRUE(door.waitForConsoleText("Press (ENTER) to Continue")) << door.console().screenText();
  ASSERT_TRUE(door.waitForConsoleText("Jane Donor")) << door.console().screenText();
  EXPECT_TRUE(door.caller().received().empty());
  kill(door.pid(), SIGTERM);
  EXPECT_EQ(door.waitExit(10s), 0);
  EXPECT_EQ(readFile(dir + "/temp1" + kDiskName), dropFile);
  EXPECT_FALSE(std::filesystem::exists(dir + "/LINTEL.ERR"));
}

// A handle that is not what the comm type says ends the door at once with
// error 68 in the log and a line on standard error, instead of a door
// waiting for a caller who is not there.
TEST(Door32Mismatch, WrongHandleEndsWithALoggedError) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);  // inherited by the door: no close-on-exec
  const int notOpen = 250;
  const struct {
    const char* name;
    int commType;
    int handle;
    const char* says;
  } cases[] = {
      {"telnet_on_a_pipe", 2, pipeFds[0], "is not a socket"},
      {"telnet_closed", 2, notOpen, "not open"},
      {"serial_closed", 1, notOpen, "not open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = makeWorkDir(std::string("door32_") + c.name);
    configureForDoor32(dir);
    const std::string dropFile = door32Sys(c.commType, c.handle);
    writeFile(dir + kDiskName, dropFile);
    DoorRun run{dir, {"ALMSG.CFG"}, {}, CallerWiring::none};
    run.stderrPath = dir + "/stderr.txt";
    DoorProcess door(run);
    EXPECT_EQ(door.waitExit(20s), 0) << door.console().screenText();
    EXPECT_NE(readFile(dir + "/LINTEL.ERR").find("ERROR #  68"), std::string::npos)
        << readFile(dir + "/LINTEL.ERR");
    const std::string told = readFile(dir + "/stderr.txt");
    EXPECT_NE(told.find("Device unavailable"), std::string::npos) << told;
    EXPECT_NE(told.find(c.says), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_EQ(readFile(dir + kDiskName), dropFile);
  }
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

}  // namespace
}  // namespace alms::e2e
