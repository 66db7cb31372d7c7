/*
 * Checks the 80 × 25 TextScreen model. Teletype output uses the current attribute and obeys CR,
 * LF, BS and BEL. After column 80 the wrap waits for the next printable byte. Scrolling stays
 * inside the window, rows 1 to 23 by default, so rows 24 and 25 keep their status text. putCells
 * and setCell place cells without moving the cursor, and they drop or clamp positions off the
 * screen. Each test starts from a fresh screen and compares rows through trimmed, so short
 * expected strings can stand for whole 80-column rows.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace alms {
namespace {

// rowText gives the whole row with its trailing blanks. On an all-blank row find_last_not_of
// returns npos, and npos + 1 wraps to 0, so the result is "".
std::string trimmed(const TextScreen& s, int row) {
  std::string t = s.rowText(row);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

TEST(TextScreen, StartsBlankWhiteOnBlackWithWindowOneToTwentyThree) {
  TextScreen s;
  EXPECT_EQ(s.cell(1, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(s.cell(25, 80), (Cell{' ', 0x07}));
  EXPECT_EQ(s.windowTop(), 1);
  EXPECT_EQ(s.windowBottom(), 23);
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorCol(), 1);
}

TEST(TextScreen, TeletypeWritesWithTheCurrentAttribute) {
  TextScreen s;
  s.setAttribute(0x1E);
  s.writeTeletype("Hi");
  EXPECT_EQ(s.cell(1, 1), (Cell{'H', 0x1E}));
  EXPECT_EQ(s.cell(1, 2), (Cell{'i', 0x1E}));
  EXPECT_EQ(s.cursorCol(), 3);
}

TEST(TextScreen, CrLfBsAndBel) {
  TextScreen s;
  // Trace: after "abc" the cursor is at column 4, and the two BS bring it to 2. X overwrites b and
  // moves the cursor to 3. CR goes back to 1, and Y overwrites a, giving "YXc" with the cursor at
  // 2. LF goes to row 2 and keeps column 2. Z lands at column 2, so the cursor ends at column 3.
  // BEL puts nothing on the screen.
  s.writeTeletype("abc\b\bX\rY\nZ\a");
  EXPECT_EQ(trimmed(s, 1), "YXc");
  // LF alone keeps the column.
  EXPECT_EQ(trimmed(s, 2), " Z");
  EXPECT_EQ(s.cursorRow(), 2);
  EXPECT_EQ(s.cursorCol(), 3);
}

TEST(TextScreen, BackspaceStopsAtColumnOne) {
  TextScreen s;
  s.writeTeletype("\b\b\bA");
  EXPECT_EQ(trimmed(s, 1), "A");
}

TEST(TextScreen, EightyBytesLeaveTheWrapPendingUntilTheNextPrintable) {
  TextScreen s;
  // The 80th byte leaves the cursor on column 80 instead of on a column 81 that does not exist.
  // The wrap happens only when y arrives, which puts y at row 2, column 1.
  s.writeTeletype(std::string(80, 'x'));
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorCol(), 80);
  s.writeTeletype("y");
  EXPECT_EQ(s.cell(2, 1).ch, 'y');
  EXPECT_EQ(s.cursorRow(), 2);
  EXPECT_EQ(s.cursorCol(), 2);
}

TEST(TextScreen, EightyBytesThenCrLfDoNotLeaveAnEmptyRow) {
  TextScreen s;
  // If the wrap happened at once, the CR LF would leave row 2 blank and "next" would land on row
  // 3.
  s.writeTeletype(std::string(80, 'x') + "\r\nnext");
  EXPECT_EQ(trimmed(s, 2), "next");
}

TEST(TextScreen, BackspaceAfterColumnEightyStaysOnTheLastByte) {
  TextScreen s;
  // The backspace cancels the pending wrap and keeps column 80, so "!" overwrites the last x and
  // row 2 stays untouched.
  s.writeTeletype(std::string(80, 'x') + "\b!");
  EXPECT_EQ(s.cell(1, 80).ch, '!');
  EXPECT_EQ(trimmed(s, 2), "");
}

TEST(TextScreen, ScrollInsideTheWindowKeepsTheStatusRows) {
  TextScreen s;
  s.putCells(24, 1, "status one", 0x70);
  s.putCells(25, 1, "status two", 0x70);
  for (int i = 1; i <= 23; ++i) s.writeTeletype("line " + std::to_string(i) + "\r\n");
  EXPECT_EQ(trimmed(s, 1), "line 2");
  EXPECT_EQ(trimmed(s, 22), "line 23");
  EXPECT_EQ(trimmed(s, 23), "");
  EXPECT_EQ(s.cursorRow(), 23);
  EXPECT_EQ(trimmed(s, 24), "status one");
  EXPECT_EQ(s.cell(25, 1), (Cell{'s', 0x70}));
}

TEST(TextScreen, ScrolledInRowTakesTheCurrentAttribute) {
  TextScreen s;
  s.moveCursor(23, 1);
  s.setAttribute(0x40);
  // The row that scrolls in is filled with blanks in the attribute set before the LF, here 0x40,
  // and not with the default 0x07.
  s.writeTeletype("\n");
  EXPECT_EQ(s.cell(23, 80), (Cell{' ', 0x40}));
}

TEST(TextScreen, WrapAtTheBottomRightOfTheWindowScrolls) {
  TextScreen s;
  s.moveCursor(23, 80);
  // a fills column 80 of the last window row and leaves the wrap pending. When b wraps there, the
  // window scrolls, so a ends up on row 22.
  s.writeTeletype("ab");
  EXPECT_EQ(s.cell(22, 80).ch, 'a');
  EXPECT_EQ(s.cell(23, 1).ch, 'b');
  EXPECT_EQ(trimmed(s, 24), "");
}

TEST(TextScreen, WidenedWindowScrollsAllTwentyFiveRows) {
  TextScreen s;
  // With the window widened to row 25, an LF on row 25 scrolls the whole screen, and row 2's text
  // moves to row 1.
  s.setWindow(1, 25);
  s.putCells(2, 1, "second", 0x07);
  s.moveCursor(25, 1);
  s.writeTeletype("\n");
  EXPECT_EQ(trimmed(s, 1), "second");
  EXPECT_EQ(s.cursorRow(), 25);
}

TEST(TextScreen, LineFeedBelowTheWindowMovesWithoutScrolling) {
  TextScreen s;
  s.putCells(1, 1, "top", 0x07);
  // Row 24 is already below the window bottom, 23. LFs from there move down to row 25 and stop
  // there, and nothing scrolls.
  s.moveCursor(24, 1);
  s.writeTeletype("\n\n\n");
  EXPECT_EQ(s.cursorRow(), 25);
  EXPECT_EQ(trimmed(s, 1), "top");
}

TEST(TextScreen, PutCellsCutsAtColumnEightyAndLeavesTheCursor) {
  TextScreen s;
  s.moveCursor(5, 5);
  // From column 78 only "abc" fits through column 80. The rest is dropped rather than wrapped to
  // row 4.
  s.putCells(3, 78, "abcdef", 0x4F);
  EXPECT_EQ(s.cell(3, 78), (Cell{'a', 0x4F}));
  EXPECT_EQ(s.cell(3, 80), (Cell{'c', 0x4F}));
  EXPECT_EQ(s.cell(4, 1), Cell{});
  EXPECT_EQ(s.cursorRow(), 5);
  EXPECT_EQ(s.cursorCol(), 5);
}

TEST(TextScreen, OutOfRangePositionsAreIgnoredOrClamped) {
  TextScreen s;
  // Rows 0, 26 and 30 are outside 1 to 25, so these writes change nothing. Reading row 0 gives a
  // default Cell.
  s.setCell(0, 1, Cell{'x', 1});
  s.setCell(26, 1, Cell{'x', 1});
  s.putCells(30, 1, "x", 1);
  EXPECT_EQ(s.cell(0, 1), Cell{});
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(trimmed(s, r), "");
  // moveCursor clamps instead of ignoring: 40 becomes row 25 and -3 becomes column 1.
  s.moveCursor(40, -3);
  EXPECT_EQ(s.cursorRow(), 25);
  EXPECT_EQ(s.cursorCol(), 1);
}

TEST(TextScreen, ClearRowsAndToEndOfRow) {
  TextScreen s;
  s.putCells(2, 1, "abcdef", 0x07);
  // Blanks columns 4 to 80 in attribute 0x10 and leaves columns 1 to 3 as they were.
  s.clearToEndOfRow(2, 4, 0x10);
  EXPECT_EQ(trimmed(s, 2), "abc");
  EXPECT_EQ(s.cell(2, 80), (Cell{' ', 0x10}));
  // Both rows 1 and 2 are cleared, and row 3 keeps its default cell.
  s.clearRows(1, 2, 0x20);
  EXPECT_EQ(s.cell(2, 1), (Cell{' ', 0x20}));
  EXPECT_EQ(s.cell(3, 1), Cell{});
}

TEST(TextScreen, SavedCellsComeBackExactly) {
  TextScreen s;
  s.putCells(1, 1, "keep", 0x8C);
  s.putCells(25, 80, "z", 0x70);
  // The snapshot must survive clearAll and come back identical, bright and reverse attributes
  // included.
  const TextScreen::Cells saved = s.cells();
  s.clearAll(0x07);
  s.restoreCells(saved);
  EXPECT_EQ(s.cells(), saved);
  EXPECT_EQ(s.cell(1, 1), (Cell{'k', 0x8C}));
}

}  // namespace
}  // namespace alms
