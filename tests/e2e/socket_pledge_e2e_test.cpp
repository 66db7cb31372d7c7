// A whole pledge by a caller on a loopback TCP socket speaking telnet, the
// way a telnet BBS hands its caller to a door.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <string>

#include "door_process.h"
#include "socket_caller.h"

namespace alms::e2e {
namespace {

using namespace std::chrono_literals;

class SocketPledge : public ::testing::Test {
 protected:
  void start(const std::string& name) {
    dir_ = makeWorkDir(name);
    door_ = std::make_unique<DoorProcess>(
        DoorRun{dir_,
                {"ALMSG.CFG"},
                {{"ALMS_COM1", "telnet:" + std::to_string(caller_.doorFd())}},
                CallerWiring::none});
  }
  // Waits for the text after everything matched so far.
  bool expect(const std::string& text) {
    size_t found = std::string::npos;
    const bool ok = door_->waitFor(
        [&] {
          caller_.pump();
          found = caller_.received().find(text, offset_);
          return found != std::string::npos;
        },
        15s);
    if (ok) offset_ = found + text.size();
    return ok;
  }
  void answer(const std::string& prompt, const std::string& keys) {
    ASSERT_TRUE(expect(prompt)) << "waiting for: " << prompt;
    caller_.type(keys);
  }

  SocketCaller caller_;
  std::string dir_;
  std::unique_ptr<DoorProcess> door_;
  size_t offset_ = 0;
};

TEST_F(SocketPledge, CheckPledgeOverTelnetWithNoDelayOnTheSocket) {
  start("socket_pledge");
  answer("Press (", "\r");  // title
  // The door set the option on the socket it was handed (the test still
  // holds a copy of that socket).
  int noDelay = 0;
  socklen_t size = sizeof noDelay;
  ASSERT_EQ(getsockopt(caller_.doorFd(), IPPROTO_TCP, TCP_NODELAY, &noDelay, &size), 0);
  EXPECT_NE(noDelay, 0);
  caller_.releaseDoorEnd();

  answer("Press (", "\r");  // price list
  answer("Do you wish to continue with your donation? (Y/n) ", "y");
  answer("  First Name:  ", "jane\r\n");
  answer("   Last Name:  ", "donor\r\n");
  answer("     Address:  ", "12 quay st\r\n");
  answer("        City:  ", "portsmouth\r\n");
  answer("       State:  ", "nh\r\n");
  answer("         Zip:  ", "03801\r\n");
  answer("     Phone #:  ", "555-0100\r\n");
  answer("Is the above information correct? (Y/n) ", "y");
  answer("Would you like to use a credit card? (Y/n) ", "n");
  answer("Press <ENTER> to continue:", "\r\n");
  answer("Press (", "\r\n");
  answer("Enter the amount you wish to donate: ", "40\r\n");
  answer("Press <ENTER> to continue:", "\r\n");
  answer("Press <ENTER> to continue:", "\r\n");
  ASSERT_TRUE(expect("reloads."));
  EXPECT_EQ(door_->waitExit(), 0);
  const std::string donor = readFile(dir_ + "/donor.dat");
  EXPECT_NE(donor.find("\"JANE\"\r\n\"DONOR\"\r\n"), std::string::npos) << donor;
  EXPECT_NE(donor.find("\r\n\"40\"\r\n"), std::string::npos) << donor;
}

}  // namespace
}  // namespace alms::e2e
