#include "frame/chat_shell.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session_fixture.h"

namespace alms {
namespace {

constexpr uint16_t kF5 = 0x3F00, kF10 = 0x4400;
constexpr uint16_t kEsc = 27, kEnter = 13;
const std::string kClear = "\x1b[2J\x1b[H";

// The caller's line with a timetable: at a given second after the test's
// start the caller's bytes arrive, the sysop presses keys, or the test looks.
class TimedLine : public test::ScriptedLine {
 public:
  TimedLine(const Clock& clock, test::ShownTerminal*& keys)
      : clock_(clock), keys_(keys), startMs_(clock.monotonicMs()) {}

  void callerTypes(int at, std::string text) { events_.push_back({at, std::move(text), {}, {}}); }
  void sysopPresses(int at, std::vector<uint16_t> codes) {
    events_.push_back({at, {}, std::move(codes), {}});
  }
  void then(int at, std::function<void()> look) {
    events_.push_back({at, {}, {}, std::move(look)});
  }
  // A fresh timetable counted from now.
  void restart() {
    events_.clear();
    sent.clear();
    startMs_ = clock_.monotonicMs();
  }

  bool byteAvailable() override {
    release();
    return ScriptedLine::byteAvailable();
  }
  int readByte() override {
    release();
    return ScriptedLine::readByte();
  }

 private:
  struct Event {
    int at;
    std::string caller;
    std::vector<uint16_t> keys;
    std::function<void()> look;
  };

  void release() {
    const int64_t elapsed = (clock_.monotonicMs() - startMs_) / 1000;
    while (!events_.empty() && events_.front().at <= elapsed) {
      Event e = std::move(events_.front());
      events_.erase(events_.begin());
      type(e.caller);
      for (uint16_t code : e.keys) keys_->pushKey(code);
      if (e.look) e.look();
    }
  }

  const Clock& clock_;
  test::ShownTerminal*& keys_;
  int64_t startMs_;
  std::vector<Event> events_;
};

class ChatShellTest : public ::testing::Test, public test::SessionFixture {
 protected:
  ChatShellTest() {
    // Chats here last minutes without a key.
    fw.live.keyboardTimeout = 3600;
    fw.serial.attach(std::make_unique<test::KeptLine>(talk));
    fw.serial.setOpener([this](int, bool, const LineSettings&) {
      return std::unique_ptr<CallerLine>(std::make_unique<test::KeptLine>(talk));
    });
  }

  // A chat that the sysop ends with ESC after `seconds`, then Enter past the prompt.
  void chatFor(int seconds) {
    talk.sysopPresses(seconds, {kEsc, kEnter});
    fw.chatShell.sysopChat();
  }
  // A line of input in progress: at most 20 characters, the given time limit.
  Answer readLine(int32_t timeLimit) {
    return fw.input.getInput({}, {.maxLength = 20, .timeLimit = timeLimit});
  }
  const std::string& sent() const { return talk.sent; }
  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  std::string sentAfter(const std::string& mark) const {
    const size_t at = sent().rfind(mark);
    return at == std::string::npos ? std::string() : sent().substr(at + mark.size());
  }

  TimedLine talk{clock, keys};
};

TEST_F(ChatShellTest, ChatMinutesAreGivenBack) {
  struct Case {
    LocalTime start;
    int seconds;
    int minutes;
  } cases[] = {
      {{1994, 12, 10, 9, 15, 2}, 7 * 60, 7},
      {{1994, 12, 10, 23, 58, 0}, 5 * 60, 5},  // across midnight
      {{1994, 12, 10, 9, 15, 59}, 1, 1},       // minutes of the day, not elapsed minutes
      {{1994, 12, 10, 9, 15, 0}, 59, 0},
  };
  for (const Case& c : cases) {
    clock.set(c.start);
    fw.live.doorStartMinute = static_cast<int16_t>(minuteOfDay(c.start));
    session.logonMinute = fw.live.doorStartMinute;
    session.timePenalty = 0;
    talk.restart();
    chatFor(c.seconds);
    EXPECT_EQ(session.timePenalty, -c.minutes) << c.seconds;
    fw.console.updateSessionClock();
    EXPECT_EQ(session.minutesLeftNow, session.minutesLeft - fw.live.minutesInDoor + c.minutes);
    EXPECT_FALSE(fw.input.chatting());
  }
}

TEST_F(ChatShellTest, ChatAnnouncesItsStartAndEnd) {
  chatFor(7 * 60);
  const size_t active = sent().find("Sysop CHAT active at 09:15");
  const size_t ended = sent().find("Sysop CHAT ended at 09:22");
  ASSERT_NE(active, std::string::npos);
  ASSERT_NE(ended, std::string::npos);
  EXPECT_LT(active, ended);
  EXPECT_NE(sent().rfind(kClear, active), std::string::npos) << "cleared before the chat";
  EXPECT_NE(sentAfter("Sysop CHAT ended").find("Press"), std::string::npos);
}

TEST_F(ChatShellTest, OnlyTheSysopsEscapeEndsTheChat) {
  talk.callerTypes(1, "\x1bhi\r");
  chatFor(60);
  EXPECT_NE(sent().find("Sysop CHAT ended at 09:16"), std::string::npos);
  EXPECT_EQ(count(sent(), "Sysop CHAT ended"), 1);
  // The caller's text is echoed on row 3 in bright green.
  EXPECT_NE(sent().find("\x1b[3;1f\x1b[1;32;40mh"), std::string::npos);
  EXPECT_EQ(session.timePenalty, -1);
}

TEST_F(ChatShellTest, BothSidesTypeIntoTheChat) {
  talk.callerTypes(1, "from caller\r");
  talk.sysopPresses(2, {'s', 'y', 's', kEnter});
  std::string rows3and4;
  talk.then(3, [&] { rows3and4 = row(3).substr(0, 11) + "|" + row(4).substr(0, 3); });
  chatFor(5);
  EXPECT_EQ(rows3and4, "from caller|sys");
}

TEST_F(ChatShellTest, F10DuringAChatDoesNothing) {
  talk.sysopPresses(5, {kF10});
  chatFor(10);
  EXPECT_EQ(count(sent(), "Sysop CHAT active"), 1);
  EXPECT_EQ(count(sent(), "Sysop CHAT ended"), 1);
  EXPECT_EQ(count(sent(), "Press"), 1);
  EXPECT_FALSE(fw.input.chatting());
}

// With the display off the caller's screen is still kept, so the caller gets
// it back after the chat while the sysop's screen goes blank again.
TEST_F(ChatShellTest, LocalDisplayOffComesBackBlankWhileTheCallerIsRepainted) {
  fw.console.handleSysopKey(0x4300);  // F9: local display off
  ASSERT_FALSE(session.localDisplay);
  fw.output.putText("caller text", {.fg = 15}, {5, 1});
  bool sysopSawTheChat = false;
  talk.then(2, [&] {
    sysopSawTheChat = keys->shown.rowText(1).find("Sysop CHAT active") != std::string::npos;
  });
  chatFor(5);
  EXPECT_TRUE(sysopSawTheChat);
  EXPECT_FALSE(session.localDisplay);
  for (int r = 1; r <= TextScreen::kRows; ++r) EXPECT_EQ(shownRow(r), std::string(80, ' ')) << r;
  EXPECT_EQ(row(5).substr(0, 11), "caller text");
  // The caller's screen is cleared and its 23 rows written again.
  const std::string repaint = sentAfter(kClear);
  // The first cell of a colour goes out alone, the rest of the run after it.
  EXPECT_NE(repaint.find("aller text"), std::string::npos);
  EXPECT_EQ(count(repaint, std::string(80, ' ')), 22);
  EXPECT_EQ(count(repaint, "\r\n"), 22);
}

TEST_F(ChatShellTest, RepaintKeepsEveryColourAndBlinking) {
  ChatShell::SavedScreen saved;
  saved.fill(Cell{'.', 0x1E});
  const struct {
    int row, col;
    Cell cell;
  } painted[] = {
      {1, 1, {'B', 0x9E}},   // the first cell blinks: the run starts without
      {1, 80, {'E', 0x4F}},  // a colour change in the last column
      {2, 1, {'S', 0x1E}},   {12, 40, {'%', 0x1E}},  // colour code characters come out as they are
      {12, 41, {'}', 0x0A}}, {23, 79, {'X', 0x8C}}, {23, 80, {'Y', 0x07}},
  };
  for (const auto& p : painted) saved[static_cast<size_t>((p.row - 1) * 80 + p.col - 1)] = p.cell;
  fw.chatShell.repaintScreen(saved);
  for (int r = 1; r <= 23; ++r)
    for (int c = 1; c <= 80; ++c)
      EXPECT_EQ(local.screen().cell(r, c), saved[static_cast<size_t>((r - 1) * 80 + c - 1)])
          << r << "," << c;
  EXPECT_EQ(row(25).substr(59, 9), "HOME=Help");
  const std::string repaint = sentAfter(kClear);
  EXPECT_NE(repaint.find("\x1b[1;31;40m\x1b[5;31;40mX"), std::string::npos);
  EXPECT_NE(repaint.find("\x1b[1;33;44m\x1b[5;33;44mB"), std::string::npos);
  EXPECT_EQ(count(repaint, "\r\n"), 22);
  EXPECT_EQ(fw.output.cursor().row, 23);
}

TEST_F(ChatShellTest, BlinkingCellComesBackAfterAChat) {
  fw.output.putText("warm", {.fg = 4, .blink = true}, {6, 10});
  ASSERT_EQ(local.screen().cell(6, 10).attr, 0x84);
  chatFor(5);
  EXPECT_NE(local.screen().cell(6, 10).attr & 0x80, 0);
  EXPECT_EQ(row(6).substr(9, 4), "warm");
  // The first cell of a new colour goes out alone, the rest as a run.
  const std::string repaint = sentAfter(kClear);
  EXPECT_NE(repaint.find("\x1b[5;31;40mw\x1b[0m"), std::string::npos);
  EXPECT_NE(repaint.find("\x1b[5;31;40marm"), std::string::npos);
}

TEST_F(ChatShellTest, InterruptedInputGoesOnWithItsTextAndPlace) {
  fw.output.putText("Name? ", {.fg = 11}, {5, 1});
  talk.callerTypes(0, "ab");
  talk.sysopPresses(2, {kF10});
  talk.sysopPresses(10, {kEsc, kEnter});
  int row = 0, col = 0;
  talk.then(12, [&] { row = fw.output.cursor().row, col = fw.output.cursor().col; });
  talk.callerTypes(12, "c\r");
  EXPECT_EQ(readLine(0).text, "abc");
  EXPECT_EQ(row, 5);
  EXPECT_EQ(col, 9);
  EXPECT_NE(sentAfter("Sysop CHAT ended").find("\x1b[5;9f"), std::string::npos);
}

TEST_F(ChatShellTest, InterruptedInputKeepsItsStartTime) {
  talk.sysopPresses(1, {kF10});
  talk.sysopPresses(121, {kEsc, kEnter});
  EXPECT_TRUE(readLine(60).timedOut);
  EXPECT_LE(now() - secondsOfDay({1994, 12, 10, 9, 15, 2}), 123);
}

TEST_F(ChatShellTest, ChatDuringAnEnterPromptLeavesThePromptsLineEndAlone) {
  talk.sysopPresses(1, {kF10});
  talk.callerTypes(2, "hi\r");
  talk.sysopPresses(5, {kEsc, kEnter});
  size_t before = 0;
  talk.then(7, [&] { before = sent().size(); });
  talk.callerTypes(7, "\r");
  fw.input.pressEnter();
  EXPECT_NE(sent().find("i\x1b[0m\r\n"), std::string::npos) << "the chat line has its line end";
  EXPECT_EQ(sent().find("\r\n", before), std::string::npos);
}

TEST_F(ChatShellTest, ShellSaysGoodbyeAndWelcomeBackThenRepaints) {
  env.set("SHELL", "/bin/true");
  fw.output.putText("caller text", {.fg = 15}, {5, 1});
  keys->pushKey(kEnter);
  fw.input.setLastKeyTime(1);
  fw.console.handleSysopKey(kF5);
  const size_t away = sent().find("Sysop has exited to DOS ...");
  const size_t back = sent().find("\x1b[3;25f\x1b[1;36;40mI'm back. Thanks for waiting!");
  ASSERT_NE(away, std::string::npos);
  ASSERT_NE(back, std::string::npos);
  EXPECT_LT(away, back);
  EXPECT_NE(sentAfter(kClear).find("aller text"), std::string::npos);
  EXPECT_EQ(row(5).substr(0, 11), "caller text");
  EXPECT_EQ(local.screen().windowBottom(), 23);
  EXPECT_EQ(fw.input.lastKeyTime(), now());
}

TEST_F(ChatShellTest, ShellDuringAChatComesBackIntoTheChat) {
  env.set("SHELL", "/bin/true");
  talk.sysopPresses(1, {'a', kF5, kEnter});
  talk.sysopPresses(3, {'b', kEnter});
  std::string chatRows;
  talk.then(4, [&] { chatRows = row(1).substr(0, 17) + "|" + row(3).substr(0, 3); });
  chatFor(5);
  // The shell's own screens are gone and the chat line goes on where it was.
  EXPECT_EQ(chatRows, "Sysop CHAT active|ab ");
  EXPECT_EQ(count(sent(), "Sysop has exited to DOS"), 1);
  EXPECT_EQ(count(sent(), "Sysop CHAT ended"), 1);
  EXPECT_FALSE(fw.input.chatting());
}

}  // namespace
}  // namespace alms
