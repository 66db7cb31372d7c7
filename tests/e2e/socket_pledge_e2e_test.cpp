// A whole pledge by a caller on a loopback TCP socket speaking telnet, the
// way a telnet BBS hands its caller to a door.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <string>

#include "door_process.h"
#include "pledge_pages.h"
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
  bool expect(const std::string& text) { return caller_.expect(*door_, text); }
  void answer(const std::string& prompt, const std::string& keys) {
    ASSERT_TRUE(expect(prompt)) << "waiting for: " << prompt;
    caller_.type(keys);
  }

  SocketCaller caller_;
  std::string dir_;
  std::unique_ptr<DoorProcess> door_;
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
  // From here on Enter comes as a telnet client sends it.
  answerPages(pagesFrom(pledgePages({.amount = "40", .enter = "\r\n"}),
                        "Do you wish to continue with your donation? (Y/n) "),
              [&](const Page& page) { answer(page.prompt, page.keys); });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(expect("reloads."));
  EXPECT_EQ(door_->waitExit(), 0);
  const std::string donor = readFile(dir_ + "/donor.dat");
  EXPECT_NE(donor.find("\"JANE\"\r\n\"DONOR\"\r\n"), std::string::npos) << donor;
  EXPECT_NE(donor.find("\r\n\"40\"\r\n"), std::string::npos) << donor;
}

}  // namespace
}  // namespace alms::e2e
