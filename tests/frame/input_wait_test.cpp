// The input loop sleeps until the next second at which it has work, so an
// idle caller costs no wake-ups between the 30-second marks.
#include <gtest/gtest.h>

#include <vector>

#include "frame/frame_fixture.h"
#include "platform/failure.h"

namespace alms {
namespace {

class InputWait : public ::testing::Test {
 protected:
  InputWait() {
    f.waiter.wholeTimeouts = true;
    f.fw.live.doorStartMinute = 9 * 60 + 15;
    f.session.logonMinute = 9 * 60 + 10;
  }
  // Runs a prompt until it ends (time limit) or the session ends.
  void prompt(int32_t timeLimit) {
    try {
      answer = f.fw.input.getInput({.colour = {15, 0}, .at = {1, 1}},
                                   {.maxLength = 10, .timeLimit = timeLimit, .echo = {15, 0}});
    } catch (const ProgramExit&) {
    }
  }
  Answer answer;
  test::FrameFixture f;
};

// Starts at 09:15:02.
TEST_F(InputWait, LocalIdleWakesAtTheMarksAndTheKeyboardTimeout) {
  f.session.localOnly = true;
  prompt(0);
  // 28 s to 09:15:30, then every 30 s, then one second past the 180-second
  // keyboard time-out (idle 181 at 09:18:03).
  const std::vector<int64_t> expected = {28000, 30000, 30000, 30000, 30000, 30000, 3000};
  EXPECT_EQ(f.waiter.timeouts, expected);
}

TEST_F(InputWait, TimeLimitIsADeadline) {
  f.session.localOnly = true;
  prompt(10);
  EXPECT_TRUE(answer.timedOut);
  ASSERT_FALSE(f.waiter.timeouts.empty());
  EXPECT_EQ(f.waiter.timeouts.front(), 11000);
}

TEST_F(InputWait, RemoteIdleWakesForTheReopenWindow) {
  prompt(60);
  // 28 s to the mark, 22 s to idle 50, then once a second in the window.
  ASSERT_GE(f.waiter.timeouts.size(), 3u);
  EXPECT_EQ(f.waiter.timeouts[0], 28000);
  EXPECT_EQ(f.waiter.timeouts[1], 22000);
  EXPECT_LE(f.waiter.timeouts[2], 1000);
}

}  // namespace
}  // namespace alms
