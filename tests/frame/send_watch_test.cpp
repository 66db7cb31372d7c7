// A caller who stops reading: while the line takes no output the door keeps
// its watch, and output not taken for 60 s is a lost carrier.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/frame_fixture.h"
#include "platform/failure.h"

namespace alms {
namespace {

// Takes no output until `acceptAfter` waits have passed (never when -1).
class StalledLine : public test::ScriptedLine {
 public:
  explicit StalledLine(int acceptAfter = -1) : acceptAfter_(acceptAfter) {}
  void setSendWatch(SendWatch watch) override { watch_ = std::move(watch); }
  void send(std::string_view bytes) override {
    while (!lost && acceptAfter_ != 0) {
      if (acceptAfter_ > 0) --acceptAfter_;
      ++waits;
      // A copy: the watch may end the session, which frees this line.
      const SendWatch watch = watch_;
      if (!watch(-1, accepted)) lost = true;
    }
    if (!lost) {
      sent.append(bytes);
      accepted += bytes.size();
    }
  }
  int waits = 0;
  uint64_t accepted = 0;

 private:
  int acceptAfter_;
  SendWatch watch_;
};

class SendWatchTest : public ::testing::Test {
 protected:
  SendWatchTest() {
    f.fw.live.doorStartMinute = f.session.logonMinute = 9 * 60 + 15;
    // A format with nothing to write back, so session end touches no file.
    f.session.dropFileType = DropFileType::chainTxt;
    auto owned = std::make_unique<StalledLine>();
    line = owned.get();
    f.fw.serial.attach(std::move(owned));
    f.fw.serial.armCarrierEvent(true);
  }
  // Sends a line of text; false when that ended the session.
  bool say() {
    try {
      f.fw.output.putLine("hello", {.fg = 15});
      return true;
    } catch (const ProgramExit&) {
      return false;
    }
  }
  int64_t elapsedMs() const { return f.clock.monotonicMs() - start_; }
  bool screenShows(const std::string& text) const {
    for (int r = 1; r <= TextScreen::kRows; ++r)
      if (f.row(r).find(text) != std::string::npos) return true;
    return false;
  }

  test::FrameFixture f;
  StalledLine* line = nullptr;
  int64_t start_ = f.clock.monotonicMs();
};

TEST_F(SendWatchTest, OutputNotTakenForSixtySecondsIsALostCarrier) {
  EXPECT_FALSE(say());
  EXPECT_TRUE(screenShows("Carrier lost ..."));
  EXPECT_GE(elapsedMs(), 60'000);
  EXPECT_LT(elapsedMs(), 62'000);
}

TEST_F(SendWatchTest, SysopF8EndsTheSessionWhileTheLineIsFull) {
  f.keys->pushKey(0x4200);
  EXPECT_FALSE(say());
  // The goodbye is given up after a short wait, not after a minute.
  EXPECT_LT(elapsedMs(), 5'000);
  EXPECT_FALSE(screenShows("Carrier lost"));
}

TEST_F(SendWatchTest, SysopKeysActAndTypedKeysWaitForTheInputLoop) {
  // A line that takes output after a while; meanwhile the sysop types a
  // character and takes five minutes from the caller.
  auto owned = std::make_unique<StalledLine>(5);
  StalledLine* slow = owned.get();
  f.fw.serial.attach(std::move(owned));
  f.keys->pushKey('x');
  f.keys->pushKey(0x5000);  // Down
  ASSERT_TRUE(say());
  EXPECT_NE(slow->sent.find("hello"), std::string::npos);
  EXPECT_EQ(f.session.timePenalty, 5);
  // The typed key waited for the input loop.
  const Answer answer = f.fw.input.getInput({.colour = {15, 0}},
                                            {.maxLength = 1, .echo = {15, 0}, .autoEnter = true});
  EXPECT_EQ(answer.text, "x");
}

}  // namespace
}  // namespace alms
