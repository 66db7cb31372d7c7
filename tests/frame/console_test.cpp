/*
 * Drives the sysop console through a session fixture. Each test sets fields on the shared session,
 * then calls refreshStatus, toggleHelpLine, updateSessionClock or handleSysopKey. It then reads
 * back local screen rows, cell attributes and the session fields the console writes. The bottom
 * two rows hold either the status line or the help line, and several tests check that the caller's
 * window still ends at row 23 afterwards. Time comes from the fixture's settable clock, so minute
 * counts follow from the logon and door-start minutes measured against it.
 */
#include "frame/console.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/failure.h"
#include "session_fixture.h"

namespace alms {
namespace {

// Extended keys carry their code in the high byte and zero in the low byte. Plain characters
// arrive as their own value, as OtherKeysAreNotSysopKeys shows.
constexpr uint16_t kUp = 0x4800, kDown = 0x5000, kRight = 0x4D00, kLeft = 0x4B00, kHome = 0x4700;
constexpr uint16_t kF3 = 0x3D00, kF4 = 0x3E00, kF7 = 0x4100, kF8 = 0x4200, kF9 = 0x4300;
constexpr uint16_t kAltX = 0x2D00, kAltN = 0x3100;

// The constructor fills the session every test starts from. Tests then change only the fields they
// examine.
class ConsoleTest : public ::testing::Test, public test::SessionFixture {
 protected:
  ConsoleTest() {
    session.nodeNumber = 3;
    session.baudRate = "2400";
    session.userName = "JOHN DOE";
    session.logonTime = "09:05";
    session.lastDateOn = "12-09-94";
    session.securityLevel = 20;
    session.timesOn = 5;
    session.uploads = 2;
    session.downloads = 7;
    session.dropFileType = DropFileType::doorSys;
  }
  Console& console() { return fw.console; }
  // Row text from column `col`, `n` cells.
  std::string at(int r, int col, int n) const { return row(r).substr(col - 1, n); }
  // Attribute byte of one local-screen cell, with 1-based row and column.
  uint8_t attr(int r, int col) const { return local.screen().cell(r, col).attr; }
};

// An 80-column row with the pieces at their columns.
std::string layout(std::initializer_list<std::pair<int, std::string>> pieces) {
  // Starts from blanks so unplaced columns compare as spaces. The pieces use 1-based columns,
  // hence col - 1.
  std::string r(80, ' ');
  for (const auto& [col, text] : pieces) r.replace(col - 1, text.size(), text);
  return r;
}

TEST_F(ConsoleTest, StatusLineLayout) {
  session.minutesLeft = 60;
  session.logonMinute = 9 * 60 + 5;
  // Logon at 9:05 with the clock at 9:35 gives 30 minutes used. The door has run 20 of them, so 60
  // - 20 leaves 40; seconds are dropped. Row 24 shows the used count and row 25 the remaining one.
  clock.set({1994, 12, 10, 9, 35, 40});  // 20 minutes in the door
  console().refreshStatus();
  EXPECT_EQ(row(24),
            layout({{1, "3 (2400) JOHN DOE"}, {33, "Almsgate v2.0"}, {71, " 30"}, {75, "09:05"}}));
  EXPECT_EQ(row(25), layout({{1, "G"},
                             {3, "(12-09-94)"},
                             {15, "Sec(0)=20"},
                             {27, "Times On= 5   Up:Dn= 2 : 7 "},
                             {60, "HOME=Help"},
                             {71, " 40"},
                             {75, "09:35"}}));
  // The first two cells of the bar carry a different attribute from the rest.
  EXPECT_EQ(attr(24, 1), 0x4E);
  EXPECT_EQ(attr(24, 2), 0x4E);
  EXPECT_EQ(attr(24, 3), 0x70);
  EXPECT_EQ(attr(25, 80), 0x70);
  EXPECT_EQ(fw.live.minutesInDoor, 20);
  EXPECT_EQ(session.minutesUsed, 30);
  EXPECT_EQ(session.minutesLeftNow, 40);
  EXPECT_FALSE(fw.console.helpLineShown());
  EXPECT_EQ(local.screen().windowBottom(), 23);
}

// A node below ten is followed by a blank, so the opening bracket sits on column 3 for one or two
// digits.
TEST_F(ConsoleTest, NodeNumberBlankOnlyBelowTen) {
  struct Case {
    int16_t node;
    std::string start;
  } cases[] = {{3, "3 (2400)"}, {9, "9 (2400)"}, {10, "10(2400)"}, {12, "12(2400)"}};
  for (const Case& c : cases) {
    session.nodeNumber = c.node;
    console().refreshStatus();
    EXPECT_EQ(at(24, 1, 8), c.start) << c.node;
  }
}

TEST_F(ConsoleTest, MinuteCountsEndAtColumn73) {
  struct Case {
    int usedMinutes;
    int firstCol;
    std::string text;
  } cases[] = {{1000, 70, "1000"}, {999, 71, "999"}, {5, 71, "  5"}};
  // Adding 1440 before the modulo keeps logonMinute non-negative when the span passes midnight.
  // For example, now 100 with 1000 used gives (100 - 1000 + 1440) % 1440 = 540.
  const int now = minuteOfDay(clock.now());
  for (const Case& c : cases) {
    session.logonMinute = static_cast<int16_t>((now - c.usedMinutes + 1440) % 1440);
    session.minutesLeft = static_cast<int16_t>(c.usedMinutes);
    console().refreshStatus();
    // Counts are right-aligned to end at column 73. A fourth digit spills left into column 70,
    // while column 69 stays blank.
    EXPECT_EQ(at(24, c.firstCol, 5 - (c.firstCol - 70)), c.text + " ") << c.usedMinutes;
    EXPECT_EQ(at(25, c.firstCol, 5 - (c.firstCol - 70)), c.text + " ") << c.usedMinutes;
    EXPECT_EQ(at(24, 69, 1), " ");
  }
}

TEST_F(ConsoleTest, LongUserNamePushesTheProductName) {
  session.userName = std::string(40, 'N');
  console().refreshStatus();
  // "3 (2400) " + 40 letters ends on column 49; the product starts at 52.
  EXPECT_EQ(at(24, 50, 15), "  Almsgate v2.0");
}

// Counts below ten get a blank on each side, two and three digits are bare, and from 1000 on a
// comma groups the thousands. The compared width grows with the expected text.
TEST_F(ConsoleTest, TimesOnForms) {
  struct Case {
    int16_t timesOn;
    std::string text;
  } cases[] = {{5, " 5 "},   {0, " 0 "},      {10, "10"},      {99, "99"},
               {999, "999"}, {1000, "1,000"}, {9999, "9,999"}, {12345, "12,345"}};
  for (const Case& c : cases) {
    session.timesOn = c.timesOn;
    console().refreshStatus();
    EXPECT_EQ(at(25, 27, 9 + c.text.size() + 8), "Times On=" + c.text + "  Up:Dn=") << c.timesOn;
  }
}

TEST_F(ConsoleTest, ErrorCorrectedRemoteShowsE) {
  // The E follows the baud rate only for a remote, error-corrected link. Local only drops it and
  // leaves a blank.
  session.errorCorrected = true;
  console().refreshStatus();
  EXPECT_EQ(at(24, 3, 7), "(2400E)");
  session.localOnly = true;
  console().refreshStatus();
  EXPECT_EQ(at(24, 3, 7), "(2400) ");
}

// Column 74 holds the exit mark only for drop types that take one, here pcboardSys. Other types
// show a blank there.
TEST_F(ConsoleTest, ExitMarkBlinksOnlyForPcboardTypes) {
  session.exitMark = "X";
  console().refreshStatus();
  EXPECT_EQ(at(24, 74, 1), " ");
  session.dropFileType = DropFileType::pcboardSys;
  console().refreshStatus();
  EXPECT_EQ(at(24, 74, 1), "X");
  EXPECT_EQ(attr(24, 74), 0xF0);
}

TEST_F(ConsoleTest, NoAnsiShowsA) {
  session.ansiMode = false;
  console().refreshStatus();
  EXPECT_EQ(at(25, 1, 1), "A");
}

TEST_F(ConsoleTest, LocalDisplayOffDrawsNothingButKeepsTheClock) {
  // Nothing is drawn, yet the clock fields are still computed. A penalty of 40 against 30 minutes
  // clamps to zero instead of going negative.
  session.localDisplay = false;
  session.minutesLeft = 30;
  session.timePenalty = 40;
  console().refreshStatus();
  EXPECT_EQ(row(24), std::string(80, ' '));
  EXPECT_EQ(session.minutesLeftNow, 0);  // never below 0
}

TEST_F(ConsoleTest, SessionClockAcrossMidnight) {
  // The clock at 0:03, door start at 23:58 and logon at 23:50 all wrap midnight. That gives 5
  // minutes in the door, 13 used and 60 - 5 = 55 left.
  clock.set({1994, 12, 11, 0, 3, 0});
  fw.live.doorStartMinute = 23 * 60 + 58;
  session.logonMinute = 23 * 60 + 50;
  session.minutesLeft = 60;
  console().updateSessionClock();
  EXPECT_EQ(fw.live.minutesInDoor, 5);
  EXPECT_EQ(session.minutesUsed, 13);
  EXPECT_EQ(session.minutesLeftNow, 55);
}

TEST_F(ConsoleTest, HelpLineForOtherTypes) {
  // The help line shows printerOn, pageBell and callerAlarm as Y or N. Toggling again brings the
  // status line back.
  session.printerOn = true;
  session.pageBell = false;
  session.callerAlarm = true;
  console().toggleHelpLine();
  EXPECT_TRUE(fw.console.helpLineShown());
  EXPECT_EQ(row(24),
            layout({{1,
                     "3  \x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     "
                     "\x1b = Subtract Level "}}));
  EXPECT_EQ(
      row(25),
      layout(
          {{1,
            "  F3=Print[Y]  F4=Page[N]  F5=Shell  F7=Alarm[Y]  F8=Dump  F9=Display  F10=Chat"}}));
  console().toggleHelpLine();
  EXPECT_FALSE(fw.console.helpLineShown());
  EXPECT_EQ(at(25, 60, 9), "HOME=Help");
}

TEST_F(ConsoleTest, HelpLineForPcboardTypes) {
  // Drop types with an exit mark list its two keys ahead of the arrow-key legend.
  session.dropFileType = DropFileType::usersSys;
  console().toggleHelpLine();
  EXPECT_EQ(at(24, 3, 31), "ALT-N = NEXT   ALT-X = DOS    \x18");
}

TEST_F(ConsoleTest, TimeAndLevelKeys) {
  session.minutesLeft = 60;
  // Each Up lowers the penalty by 5, so three give -15 and 60 + 15 = 75 shown. Down then raises it
  // to -10, leaving 70. Right and Left move the level by one: 20 + 2 - 1 = 21.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(console().handleSysopKey(kUp));
  EXPECT_EQ(session.timePenalty, -15);
  EXPECT_EQ(at(25, 70, 4), "  75");
  console().handleSysopKey(kDown);
  EXPECT_EQ(session.minutesLeftNow, 70);
  console().handleSysopKey(kRight);
  console().handleSysopKey(kRight);
  console().handleSysopKey(kLeft);
  EXPECT_EQ(session.securityLevel, 21);
  EXPECT_EQ(at(25, 15, 9), "Sec(0)=21");
}

// Minutes stop at what the drop file's 16-bit field holds, in both
// directions, and five digits still end at column 73.
TEST_F(ConsoleTest, TimeKeysStopAtTheFieldsEnds) {
  session.minutesLeft = 32767;
  console().handleSysopKey(kUp);
  EXPECT_EQ(session.minutesLeftNow, 32767);
  EXPECT_EQ(at(25, 69, 7), "32767 0");  // the clock still starts at column 75
  // With the penalty at the 16-bit minimum, a further Up is refused instead of wrapping.
  session.timePenalty = -32768;
  console().handleSysopKey(kUp);
  EXPECT_EQ(session.timePenalty, -32768);
  // At the maximum, Down is refused as well, and 10 minutes less 32767 clamps to zero.
  session.timePenalty = 32767;
  session.minutesLeft = 10;
  console().handleSysopKey(kDown);
  EXPECT_EQ(session.timePenalty, 32767);
  EXPECT_EQ(session.minutesLeftNow, 0);
  EXPECT_EQ(at(25, 70, 4), "   0");
}

TEST_F(ConsoleTest, SwitchKeysFlipAndShowTheHelpLine) {
  struct Case {
    uint16_t key;
    // A member pointer lets one loop drive each function key against its own flag and the
    // help-line column where its Y or N appears.
    bool CallerSession::*flag;
    int col;
  } cases[] = {{kF3, &CallerSession::printerOn, 12},
               {kF4, &CallerSession::pageBell, 24},
               {kF7, &CallerSession::callerAlarm, 47}};
  for (const Case& c : cases) {
    session.*c.flag = false;
    console().handleSysopKey(c.key);
    EXPECT_TRUE(session.*c.flag);
    EXPECT_EQ(at(25, c.col, 1), "Y");
    console().handleSysopKey(c.key);
    EXPECT_FALSE(session.*c.flag);
    EXPECT_EQ(at(25, c.col, 1), "N");
    EXPECT_TRUE(fw.console.helpLineShown());
  }
}

TEST_F(ConsoleTest, HomeTogglesTheHelpLine) {
  console().handleSysopKey(kHome);
  EXPECT_TRUE(fw.console.helpLineShown());
  console().handleSysopKey(kHome);
  EXPECT_FALSE(fw.console.helpLineShown());
}

TEST_F(ConsoleTest, ExitMarkKeys) {
  struct Case {
    DropFileType type;
    uint16_t key;
    std::string before, after;
  } cases[] = {
      {DropFileType::pcboardSys, kAltX, " ", "X"}, {DropFileType::pcboardSys, kAltX, "X", " "},
      {DropFileType::usersSys, kAltN, " ", "N"},   {DropFileType::usersSys, kAltN, "X", "N"},
      {DropFileType::doorSys, kAltX, " ", " "},
  };
  for (const Case& c : cases) {
    session.dropFileType = c.type;
    session.exitMark = c.before;
    // Junk written first proves that every handled press redraws the status line.
    local.screen().putCells(24, 1, "junk", 0x07);
    EXPECT_TRUE(console().handleSysopKey(c.key));
    EXPECT_EQ(session.exitMark, c.after);
    EXPECT_EQ(at(24, 1, 4), "3 (2") << "status line redrawn";
  }
}

TEST_F(ConsoleTest, F8EndsTheSessionWithGoodbye) {
  session.ansiMode = false;
  session.dropFileType = DropFileType::chainTxt;
  // F8 sends the goodbye text to the caller and then ends the program by throwing ProgramExit.
  EXPECT_THROW(console().handleSysopKey(kF8), ProgramExit);
  EXPECT_NE(caller.sent.find("Thank you for using"), std::string::npos);
}

// Nothing is drawn with the display off, but the clock that the time limit
// and the write-back read still runs.
TEST_F(ConsoleTest, SessionClockRunsWithTheDisplayOff) {
  console().handleSysopKey(kF9);
  session.minutesLeft = 60;
  session.minutesLeftNow = 0;
  session.timePenalty = -5;
  // Three minutes pass with a -5 penalty: 60 + 5 - 3 = 62. clearScreen is what recomputes the
  // clock here.
  clock.advanceMs(3 * 60 * 1000);
  fw.output.clearScreen(0);
  EXPECT_EQ(fw.live.minutesInDoor, 3);
  EXPECT_EQ(session.minutesLeftNow, 62);
  EXPECT_EQ(shownRow(25), std::string(80, ' '));
}

// Off, the sysop's terminal is blank while the caller's screen is still
// followed; on again, it shows the caller's screen as it is now.
TEST_F(ConsoleTest, F9TurnsTheLocalScreenOffAndBackOn) {
  // shownRow is what the sysop's terminal shows, and it stays blank while off, even for text
  // written after the switch. On again, it repaints the caller's current screen.
  fw.output.putText("caller text", {.fg = 15}, {5, 1});
  console().handleSysopKey(kF9);
  EXPECT_FALSE(session.localDisplay);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(shownRow(r), std::string(80, ' ')) << r;
  EXPECT_FALSE(keys->shown.cursorVisible());
  fw.output.putText("more", {.fg = 15}, {6, 1});
  EXPECT_EQ(shownRow(6), std::string(80, ' '));
  console().handleSysopKey(kF9);
  EXPECT_TRUE(session.localDisplay);
  EXPECT_EQ(shownRow(5).substr(0, 11), "caller text");
  EXPECT_EQ(shownRow(6).substr(0, 4), "more");
  EXPECT_EQ(shownRow(25).substr(59, 9), "HOME=Help");
  EXPECT_EQ(local.screen().windowBottom(), 23);
}

TEST_F(ConsoleTest, F5ShellGivesTheScreenBackAsItWas) {
  // The shell command exits at once, and the queued Enter answers the return prompt.
  env.set("SHELL", "/bin/true");
  fw.output.putText("caller text", {.fg = 15}, {5, 1});
  console().refreshStatus();
  const TextScreen::Cells before = local.screen().cells();
  fw.input.setLastKeyTime(1);
  keys->pushKey(13);  // past the "I'm back" prompt
  // The key code is the one handled as the shell key here.
  EXPECT_TRUE(console().handleSysopKey(0x3F00));
  EXPECT_TRUE(local.screen().cells() == before);
  EXPECT_EQ(local.screen().windowBottom(), 23);
  // The screen must match the snapshot cell for cell, and the last-key time moves to the current
  // time.
  EXPECT_EQ(fw.input.lastKeyTime(), now());
}

TEST_F(ConsoleTest, OtherKeysAreNotSysopKeys) {
  // Letters, Escape and an extended code with no binding return false.
  for (uint16_t code : {uint16_t{'a'}, uint16_t{27}, uint16_t{0x3B00}}) {
    EXPECT_FALSE(console().handleSysopKey(code)) << code;
  }
}

}  // namespace
}  // namespace alms
