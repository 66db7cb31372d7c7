// A prompt's time limit is never an answer: the prompt is asked again, the
// keyboard time-out still ends a silent caller, and time the sysop spends in
// a chat does not count against the prompt.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/frame_fixture.h"
#include "platform/failure.h"

namespace alms {
namespace {

// Sleeps as the fake wait does (a second at most per look) and, once the
// clock has passed a step's time, runs that step: keys that come later.
class ScheduledWait : public EventWait {
 public:
  explicit ScheduledWait(FakeClock& clock) : clock_(clock) {}
  void at(int64_t ms, std::function<void()> step) { steps_.push_back({ms, std::move(step)}); }
  void wait(int, int, int64_t timeoutMs) override {
    clock_.advanceMs(std::clamp<int64_t>(timeoutMs, 1, 1000));
    for (auto& s : steps_) {
      if (s.step && clock_.monotonicMs() - start_ >= s.ms) std::exchange(s.step, nullptr)();
    }
  }
  int64_t elapsedMs() const { return clock_.monotonicMs() - start_; }

 private:
  struct Step {
    int64_t ms;
    std::function<void()> step;
  };
  FakeClock& clock_;
  int64_t start_ = clock_.monotonicMs();
  std::vector<Step> steps_;
};

class PromptTimeout : public ::testing::Test {
 protected:
  PromptTimeout() {
    session.localOnly = true;
    session.localDisplay = true;
    fw.live.keyboardTimeout = 180;
    session.minutesLeft = session.minutesLeftNow = 60;
    fw.live.doorStartMinute = session.logonMinute = 9 * 60 + 15;
    // A format with nothing to write back, so session end touches no file.
    session.dropFileType = DropFileType::chainTxt;
  }
  bool screenShows(const std::string& text) const {
    for (int r = 1; r <= TextScreen::kRows; ++r)
      if (local.screen().rowText(r).find(text) != std::string::npos) return true;
    return false;
  }
  void keys(std::string_view text) {
    for (unsigned char c : text) terminal->pushKey(c);
  }
  // A 10-place prompt at row 5 with a 60-second limit; true when it ended
  // with an answer, false when the session ended.
  bool ask() {
    try {
      answer = fw.input.getAnswer({"Name: ", {15, 0}, {5, 1}},
                                  {.maxLength = 10, .timeLimit = 60, .echo = {15, 0}});
      return true;
    } catch (const ProgramExit&) {
      return false;
    }
  }

  Answer answer;
  FakeClock clock{LocalTime{1994, 12, 10, 9, 15, 2}};
  ScheduledWait waiter{clock};
  Environment env;
  HeadlessTerminal* terminal = new HeadlessTerminal;
  LocalConsole local{std::unique_ptr<SysopTerminal>(terminal)};
  CallerSession session;
  DoorFramework fw{
      session, clock, waiter,
      env,     local, [](int, bool, const LineSettings&) { return std::unique_ptr<CallerLine>(); }};
};

TEST_F(PromptTimeout, TimeOutAsksTheSamePromptAgainWithTheTypingTakenBack) {
  keys("ab");
  waiter.at(62'000, [&] { keys("cd\r"); });
  ASSERT_TRUE(ask());
  EXPECT_EQ(answer.text, "cd");
  EXPECT_EQ(local.screen().rowText(5).substr(0, 9), "Name: cd ");
}

TEST_F(PromptTimeout, KeyboardTimeOutStillEndsASilentCaller) {
  EXPECT_FALSE(ask());
  EXPECT_TRUE(screenShows("Keyboard timeout after 3.0 minutes"));
  // Idle from the prompt's start (181 s, then the message's 3 s), not from
  // its last asking (which would be past 240 s).
  EXPECT_GE(waiter.elapsedMs(), 181'000);
  EXPECT_LT(waiter.elapsedMs(), 190'000);
}

TEST_F(PromptTimeout, TypingKeepsTheCallerInButNotTheTypedText) {
  // A key every 50 s keeps the keyboard time-out away; each 60-second limit
  // takes back what was typed since the last asking.
  keys("a");
  waiter.at(50'000, [&] { keys("b"); });
  waiter.at(100'000, [&] { keys("c"); });
  waiter.at(150'000, [&] { keys("d"); });
  waiter.at(200'000, [&] { keys("e\r"); });
  ASSERT_TRUE(ask());
  EXPECT_EQ(answer.text, "e");
}

TEST_F(PromptTimeout, ChatTimeDoesNotCountAgainstThePrompt) {
  keys("a");
  terminal->pushKey(0x4400);                    // F10: chat with the caller
  waiter.at(100'000, [&] { keys("\x1b\r"); });  // ESC ends the chat, Enter its last page
  waiter.at(140'000, [&] { keys("b\r"); });
  ASSERT_TRUE(ask());
  // 40 s of the prompt's own time passed: what was typed before the chat stays.
  EXPECT_EQ(answer.text, "ab");
}

}  // namespace
}  // namespace alms
