/*
 * Feeds byte streams through AnsiConsole into a TextScreen and checks the cells, cursor and
 * current attribute that result. Table tests map colour selections to PC attributes and cursor
 * sequences to positions; single tests cover clearing, dropped or cut-short sequences and an
 * oversized parameter run. The split tests need the console to carry a half-read sequence from one
 * write to the next.
 */
#include "platform/ansi_console.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace alms {
namespace {

const std::string E = "\x1b";

// The screen is declared first so that it is built before the console that is handed a reference
// to it; swapping the two members would give the console an unbuilt screen.
struct Result {
  TextScreen screen;
  AnsiConsole console{screen};
};

// An all-blank row makes find_last_not_of return npos, and npos + 1 wraps to 0, so the result is
// empty.
std::string trimmed(const TextScreen& s, int row) {
  std::string t = s.rowText(row);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

struct AttrCase {
  const char* name;
  std::string bytes;
  uint8_t attr;  // of the cell holding the 'X' written last
};

class AnsiAttributes : public testing::TestWithParam<AttrCase> {};

// After the write, the 'X' sits one column left of the cursor, and its cell must carry the
// attribute the screen now reports as current.
TEST_P(AnsiAttributes, SelectionGivesThePcAttribute) {
  Result r;
  r.console.write(GetParam().bytes + "X");
  const int col = r.screen.cursorCol() - 1;
  EXPECT_EQ(r.screen.cell(r.screen.cursorRow(), col), (Cell{'X', GetParam().attr}));
  EXPECT_EQ(r.screen.attribute(), GetParam().attr);
}

// Attributes are PC style: background in the high nibble, foreground in the low, bold adding 8 and
// blink 0x80. For 1;33;44, yellow is 6, plus 8 for bold gives 0xE, and blue puts 1 in the high
// nibble: 0x1E. In eachParameterInOrder, 31 sets red, 0 resets to 0x07, then 1 adds bold: 0x0F.
INSTANTIATE_TEST_SUITE_P(
    Table, AnsiAttributes,
    testing::Values(AttrCase{"plain", "", 0x07}, AttrCase{"redOnBlack", E + "[0;31;40m", 0x04},
                    AttrCase{"yellowOnBlue", E + "[1;33;44m", 0x1E},
                    AttrCase{"brightWhiteOnBlack", E + "[1;37;40m", 0x0F},
                    AttrCase{"blackOnWhite", E + "[0;30;47m", 0x70},
                    AttrCase{"cyanOnMagenta", E + "[0;36;45m", 0x53},
                    AttrCase{"blinkingRed", E + "[5;31;40m", 0x84},
                    // Only 0 resets: the second selection keeps the bold of the first.
                    AttrCase{"blinkingBrightRed", E + "[1;31;40m" + E + "[5;31;40m", 0x8C},
                    AttrCase{"resetAfterColour", E + "[1;33;44m" + E + "[0m", 0x07},
                    AttrCase{"emptyIsReset", E + "[1;33;44m" + E + "[m", 0x07},
                    AttrCase{"unknownRenditionIgnored", E + "[0;32;40;7;22m", 0x02},
                    AttrCase{"eachParameterInOrder", E + "[31;0;1m", 0x0F}),
    [](const auto& info) { return std::string(info.param.name); });

struct CursorCase {
  const char* name;
  std::string bytes;
  int row, col;
};

class AnsiCursor : public testing::TestWithParam<CursorCase> {};

// Every case starts at row 10, column 40, so relative moves and ignored sequences are measured
// from there; rows clamp to 1 to 25 and columns to 1 to 80.
TEST_P(AnsiCursor, MovesTheCursor) {
  Result r;
  r.screen.moveCursor(10, 40);
  r.console.write(GetParam().bytes);
  EXPECT_EQ(r.screen.cursorRow(), GetParam().row);
  EXPECT_EQ(r.screen.cursorCol(), GetParam().col);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnsiCursor,
    testing::Values(
        CursorCase{"positionF", E + "[5;12f", 5, 12},
        CursorCase{"positionH", E + "[23;80H", 23, 80},
        CursorCase{"homeWithoutParameters", E + "[H", 1, 1},
        CursorCase{"missingColumn", E + "[7H", 7, 1}, CursorCase{"missingRow", E + "[;9H", 1, 9},
        CursorCase{"zeroIsOne", E + "[0;0f", 1, 1},
        CursorCase{"clampedToScreen", E + "[99;200H", 25, 80}, CursorCase{"up", E + "[A", 9, 40},
        CursorCase{"upThree", E + "[3A", 7, 40}, CursorCase{"upClamped", E + "[50A", 1, 40},
        CursorCase{"down", E + "[2B", 12, 40}, CursorCase{"downClamped", E + "[50B", 25, 40},
        CursorCase{"right", E + "[5C", 10, 45}, CursorCase{"rightClamped", E + "[99C", 10, 80},
        CursorCase{"left", E + "[D", 10, 39}, CursorCase{"leftClamped", E + "[99D", 10, 1},
        CursorCase{"saveRestore", E + "[s" + E + "[1;1H" + E + "[u", 10, 40},
        CursorCase{"hugeNumberClamped", E + "[99999999999999;3H", 25, 3},
        CursorCase{"privateFormIgnored", E + "[?25h", 10, 40},
        CursorCase{"unknownFinalIgnored", E + "[6n", 10, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 24 survives the clear while row 23 is blanked in the selected 0x17, so the default window
// ends above row 24, and the cursor homes inside it.
TEST(AnsiConsole, ClearScreenClearsTheWindowOnlyAndHomes) {
  Result r;
  r.screen.putCells(24, 1, "status", 0x70);
  r.screen.putCells(5, 1, "caller", 0x07);
  r.screen.moveCursor(5, 7);
  r.console.write(E + "[0;37;44m" + E + "[2J");
  EXPECT_EQ(trimmed(r.screen, 5), "");
  EXPECT_EQ(r.screen.cell(23, 80), (Cell{' ', 0x17}));
  EXPECT_EQ(trimmed(r.screen, 24), "status");
  EXPECT_EQ(r.screen.cursorRow(), 1);
  EXPECT_EQ(r.screen.cursorCol(), 1);
}

TEST(AnsiConsole, ClearScreenInAWidenedWindowTakesAllRows) {
  Result r;
  r.screen.setWindow(1, 25);
  r.screen.putCells(25, 1, "status", 0x70);
  r.console.write(E + "[2J");
  EXPECT_EQ(trimmed(r.screen, 25), "");
}

// Columns 1 to 3 keep their text and old attribute; columns 4 through 80 become blanks in 0x47,
// the colour selected just before the clear.
TEST(AnsiConsole, ClearToEndOfRowUsesTheCurrentColour) {
  Result r;
  r.screen.putCells(3, 1, "abcdefgh", 0x07);
  r.console.write(E + "[3;4H" + E + "[0;37;41m" + E + "[0K");
  EXPECT_EQ(trimmed(r.screen, 3), "abc");
  EXPECT_EQ(r.screen.cell(3, 4), (Cell{' ', 0x47}));
  EXPECT_EQ(r.screen.cell(3, 80), (Cell{' ', 0x47}));
  EXPECT_EQ(r.screen.cell(3, 3), (Cell{'c', 0x07}));
}

TEST(AnsiConsole, PutTextFormLandsWhereItSays) {
  Result r;
  r.console.write(E + "[12;30f" + E + "[1;33;44mHello" + E + "[0m");
  EXPECT_EQ(r.screen.cell(12, 30), (Cell{'H', 0x1E}));
  EXPECT_EQ(r.screen.cell(12, 34), (Cell{'o', 0x1E}));
  EXPECT_EQ(r.screen.attribute(), 0x07);
}

// ESC before 'x' is dropped and the 'x' printed. In ESC ESC [, the first ESC is dropped and the
// second starts the selection, so 'y' lands in column 2 as bright red 0x0C.
TEST(AnsiConsole, EscapeNotFollowedByBracketIsDropped) {
  Result r;
  r.console.write(E + "x" + E + E + "[1;31my");
  EXPECT_EQ(trimmed(r.screen, 1), "xy");
  EXPECT_EQ(r.screen.cell(1, 2).attr, 0x0C);
}

// CR LF cuts off the unfinished 1;3 and still moves the cursor to row 2, column 1; the 'z' there
// keeps 0x07, so the cut sequence had no effect.
TEST(AnsiConsole, ControlByteInsideASequenceEndsItAndActs) {
  Result r;
  r.console.write(E + "[1;3\r\nz");
  EXPECT_EQ(r.screen.cell(2, 1), (Cell{'z', 0x07}));
}

// Each cut from 0 to the full length, and a byte-at-a-time run, must match the single write,
// including the wrap past column 80 and the save and restore.
TEST(AnsiConsole, AnySplitGivesTheSameScreenAsOneWrite) {
  const std::string stream = "ab" + E + "[5;31;40mcd" + E + "[3;70Hlong text that wraps" + E +
                             "[s" + E + "[2A" + E + "[1;36;44mq" + E + "[u" + E + "[0K\r\nend" + E +
                             "[0m" + E + "[2J" + "after";
  Result whole;
  whole.console.write(stream);
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    Result split;
    split.console.write(stream.substr(0, cut));
    split.console.write(stream.substr(cut));
    ASSERT_EQ(split.screen.cells(), whole.screen.cells()) << "cut at " << cut;
    ASSERT_EQ(split.screen.cursorRow(), whole.screen.cursorRow());
    ASSERT_EQ(split.screen.cursorCol(), whole.screen.cursorCol());
    ASSERT_EQ(split.screen.attribute(), whole.screen.attribute());
  }
  Result bytewise;
  for (char c : stream) bytewise.console.write(std::string_view(&c, 1));
  EXPECT_EQ(bytewise.screen.cells(), whole.screen.cells());
}

// The 100000 semicolons are too many to keep, so the whole sequence, its final m included, is
// discarded and 'ok' prints in 0x07. The bright green 0x0A of the next 'G' shows the parser came
// back to plain text.
TEST(AnsiConsole, AHugeParameterRunIsDroppedAndTheStreamGoesOn) {
  Result r;
  r.console.write(E + "[" + std::string(100000, ';') + "1;31m");
  r.console.write("ok");
  EXPECT_EQ(trimmed(r.screen, 1), "ok");
  EXPECT_EQ(r.screen.cell(1, 1).attr, 0x07);
  // A selection right after the long one still works.
  r.console.write(E + "[1;32mG");
  EXPECT_EQ(r.screen.cell(1, 3), (Cell{'G', 0x0A}));
}

// The fixed seed gives the same 300 streams on every run; the alphabet repeats ESC, brackets and
// semicolons so that sequences form often, and the 1 to 7 byte writes cut them at unplanned
// places.
TEST(AnsiConsole, RandomStreamsSplitAnywhereAgreeAndKeepTheCursorOnScreen) {
  const std::string alphabet = "\x1b\x1b[[[0123456789;;;;HfABCDsuJKm?x \r\n\b\a\xdb\x01";
  std::mt19937 random(437);
  for (int round = 0; round < 300; ++round) {
    std::string stream;
    const size_t length = random() % 200;
    for (size_t i = 0; i < length; ++i) stream += alphabet[random() % alphabet.size()];
    Result whole;
    whole.console.write(stream);
    Result split;
    for (size_t at = 0; at < stream.size();) {
      const size_t n = 1 + random() % 7;
      split.console.write(std::string_view(stream).substr(at, n));
      at += n;
    }
    ASSERT_EQ(split.screen.cells(), whole.screen.cells()) << round;
    ASSERT_EQ(split.screen.attribute(), whole.screen.attribute()) << round;
    ASSERT_GE(whole.screen.cursorRow(), 1);
    ASSERT_LE(whole.screen.cursorRow(), 25);
    ASSERT_GE(whole.screen.cursorCol(), 1);
    ASSERT_LE(whole.screen.cursorCol(), 80);
  }
}

}  // namespace
}  // namespace alms
