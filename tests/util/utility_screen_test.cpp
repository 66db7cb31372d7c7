#include "util/utility_screen.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/failure.h"
#include "platform/sysop_terminal.h"

namespace alms {
namespace {

// A keyboard whose keys arrive one per wait, as a sysop types them.
class TypingTerminal : public SysopTerminal {
 public:
  void show(const TextScreen&) override { ++shows; }
  std::optional<uint16_t> readKey() override {
    if (arrived.empty()) return std::nullopt;
    const uint16_t k = arrived.front();
    arrived.pop_front();
    return k;
  }
  int keyboardFd() const override { return 0; }
  void suspend() override {}
  void resume() override {}

  std::deque<uint16_t> typed, arrived;
  int shows = 0;
};

class RecordingWait : public EventWait {
 public:
  RecordingWait(TypingTerminal& t, FakeClock& c) : terminal_(t), clock_(c) {}
  void wait(int, int keyboardFd, int64_t timeoutMs) override {
    timeouts.push_back(timeoutMs);
    EXPECT_EQ(keyboardFd, 0);
    if (terminal_.typed.empty()) {
      clock_.advanceMs(timeoutMs);
      return;
    }
    terminal_.arrived.push_back(terminal_.typed.front());
    terminal_.typed.pop_front();
  }
  std::vector<int64_t> timeouts;

 private:
  TypingTerminal& terminal_;
  FakeClock& clock_;
};

class UtilityScreenTest : public ::testing::Test {
 protected:
  TypingTerminal terminal_;
  FakeClock clock_;
  RecordingWait wait_{terminal_, clock_};
  UtilityScreen screen_{terminal_, wait_, clock_};
};

// Regression: a wait given no deadline looked at the keyboard and came
// straight back, so an idle utility spun on a core.
TEST_F(UtilityScreenTest, WaitingForAKeySleepsUntilItComes) {
  terminal_.typed = {'a'};
  EXPECT_EQ(screen_.waitKey(), 'a');
  ASSERT_EQ(wait_.timeouts.size(), 1u);
  EXPECT_GT(wait_.timeouts[0], int64_t{24} * 3600 * 1000);
  EXPECT_GE(terminal_.shows, 1);  // the screen is up to date while it waits
}

TEST_F(UtilityScreenTest, ATimedWaitEndsAtItsDeadline) {
  EXPECT_EQ(screen_.waitKey(60000), std::nullopt);
  EXPECT_EQ(clock_.monotonicMs(), 60000);
  terminal_.typed = {'x'};
  EXPECT_EQ(screen_.waitKey(60000), 'x');
}

TEST_F(UtilityScreenTest, WritesStopAtTheRightEdgeAndLeaveTheCursorAfterTheText) {
  screen_.writeAt(3, 75, "ABCDEFGHIJ", 14, 4);
  EXPECT_EQ(screen_.cells().rowText(3).substr(74), "ABCDEF");
  EXPECT_EQ(screen_.cells().cell(3, 80), (Cell{'F', 14 + 16 * 4}));
  screen_.writeAt(5, 10, "hi", 15, 0);
  EXPECT_EQ(screen_.cells().cursorRow(), 5);
  EXPECT_EQ(screen_.cells().cursorCol(), 12);
}

}  // namespace
}  // namespace alms
