/*
 * Checks Output, which writes text, line ends, screen clears, end-of-line clears and boxes to the
 * caller's line and to the local screen model at the same time. The fixture supplies the
 * framework, the session modes that decide what the caller is sent, the local console, and a
 * scripted line that records every sent byte. Each test drives Output and then compares three
 * things: the recorded bytes, Output's cursor, and the model's cells. Recorded bytes build up
 * across calls, so tests clear them before the call they check.
 */
#include "frame/output.h"

#include <gtest/gtest.h>

#include <string>

#include "frame_fixture.h"

namespace alms {
namespace {

// The escape byte that opens every ANSI sequence expected below.
const std::string E = "\x1b";

// Shorthands for the fixture's Output, the bytes the scripted line has recorded, and one cell of
// the local screen model.
class OutputTest : public ::testing::Test, public test::FrameFixture {
 protected:
  Output& out() { return fw.output; }
  std::string& sent() { return line->sent; }
  Cell at(int row, int col) const { return local.screen().cell(row, col); }
};

// Empty text still positions the caller with ESC[row;colf and resets colours with ESC[0m. It also
// moves both Output's cursor and the local screen's cursor to row 5, column 10.
TEST_F(OutputTest, EmptyTextOnlyMovesBothCursors) {
  out().putText("", {.fg = 15}, {5, 10});
  EXPECT_EQ(sent(), E + "[5;10f" + E + "[0m");
  EXPECT_EQ(fw.output.cursor().row, 5);
  EXPECT_EQ(fw.output.cursor().col, 10);
  EXPECT_EQ(local.screen().cursorRow(), 5);
  EXPECT_EQ(local.screen().cursorCol(), 10);
}

// The same text is sent as full ANSI colour, as position only, as plain bytes, or as nothing when
// the session is local only. In every mode the cursor lands at column 13: the start column 5 plus
// the 8 bytes of "Hi there" left once the @ codes are removed.
TEST_F(OutputTest, CallerBytesByTerminalMode) {
  struct Case {
    bool ansi, colour, localOnly;
    std::string expected;
  } cases[] = {
      {true, true, false,
       E + "[3;5f" + E + "[1;31;40mHi " + E + "[0m" + E + "[1;36;40mthere" + E + "[0m" + E +
           "[1;31;40m" + E + "[0m"},
      {true, false, false, E + "[3;5fHi there" + E + "[0m"},
      {false, true, false, "Hi there"},
      {false, false, false, "Hi there"},
      {true, true, true, ""},
  };
  for (const auto& c : cases) {
    sent().clear();
    session.ansiMode = c.ansi;
    session.colourMode = c.colour;
    session.localOnly = c.localOnly;
    out().putText("Hi @there@", {.fg = 12, .colourCodes = ColourCodes::on}, {3, 5});
    EXPECT_EQ(sent(), c.expected) << c.ansi << "/" << c.colour << "/" << c.localOnly;
    EXPECT_EQ(fw.output.cursor().col, 13);
  }
}

// With ANSI off the beep byte follows the text on the caller's line only, and the local row holds
// just "Hi". putLine then moves the cursor from row 4 to the start of row 5.
TEST_F(OutputTest, BeepGoesToTheCallerOnlyAndLineEndFollows) {
  session.ansiMode = false;
  out().putLine("Hi", {.fg = 15, .beep = true}, {4, 1});
  EXPECT_EQ(sent(), "Hi\a\r\n");
  EXPECT_EQ(fw.output.cursor().row, 5);
  EXPECT_EQ(fw.output.cursor().col, 1);
  EXPECT_EQ(row(4).substr(0, 3), "Hi ");
}

TEST_F(OutputTest, BlinkingText) {
  out().putText("X", {.fg = 12, .blink = true}, {1, 1});
  // Blinking text is sent as the normal colour selection followed by its blink variant, and the
  // local cell gets attribute 0x8C.
  EXPECT_EQ(sent(), E + "[1;1f" + E + "[1;31;40m" + E + "[5;31;40mX" + E + "[0m");
  EXPECT_EQ(at(1, 1), (Cell{'X', 0x8C}));
}

// The caller's terminal resets at the ESC[0m that ends every text, so a
// dark blinking colour after an earlier text is dark there; the local copy
// must show the same, whatever colour the framework left for its own writes.
TEST_F(OutputTest, DarkBlinkingTextAfterAnotherTextStaysDarkLocally) {
  out().putText("first", {.fg = 15}, {2, 1});
  out().putText("red", {.fg = 4, .blink = true}, {3, 1});
  EXPECT_EQ(at(3, 1).attr, 0x84);
  EXPECT_EQ(at(2, 1).attr, 0x0F);
}

// Rows past 23 clamp to 23. Text given no position continues where the last one ended: "abc" at
// column 10 leaves the cursor at 13, where "de" is placed.
TEST_F(OutputTest, CursorClampingAndContinuation) {
  out().putText("abc", {.fg = 15}, {30, 10});
  EXPECT_EQ(sent().substr(0, 8), E + "[23;10f");
  sent().clear();
  out().putText("de", {.fg = 15});
  EXPECT_EQ(sent().substr(0, 8), E + "[23;13f");
  EXPECT_EQ(row(23).substr(9, 5), "abcde");
  out().putText("0123456789", {.fg = 15}, {5, 75});
  // The cursor stops at column 80; 75 plus 10 bytes would give 85.
  EXPECT_EQ(fw.output.cursor().col, 80);
  out().putText("x", {.fg = 15}, {-4, 200});
  // A row of -4 clamps to row 1.
  EXPECT_EQ(fw.output.cursor().row, 1);
}

// Column 0 means the current cursor column. With centre set, text up to 80 bytes starts at (80 -
// plain length) / 2, but never before column 1: 70 gives 5, 1 gives 39 (79 / 2 truncated), and 79
// and 80 give 1. Text of 81 bytes keeps the current column.
TEST_F(OutputTest, CentringUsesThePlainLength) {
  struct Case {
    int length;
    int column;
  } cases[] = {{79, 1}, {80, 1}, {78, 1}, {70, 5}, {1, 39}, {81, 7}};
  for (const auto& c : cases) {
    // Resets the start column to 7 on each pass, so the 81-byte case can show that the column is
    // kept.
    fw.output.setCursor({fw.output.cursor().row, 7});
    out().putText(std::string(static_cast<std::size_t>(c.length), 'x'), {.fg = 15, .centre = true},
                  {2, 0});
    // The cursor ends just after the text, capped at column 80.
    EXPECT_EQ(fw.output.cursor().col, std::min(80, c.column + c.length)) << c.length;
  }
  sent().clear();
  out().putText("@abc@", {.fg = 15, .centre = true, .colourCodes = ColourCodes::on},
                {2, 0});  // 3 bytes shown
  // Colour codes are not counted: 3 shown bytes centre at (80 - 3) / 2 = 38.
  EXPECT_EQ(sent().substr(0, 7), E + "[2;38f");
  sent().clear();
  out().putText("abc", {.fg = 15}, {2, 0});  // centre only when exactly 1
  // Without centre, column 0 continues at 41, where the centred "abc" ended (38 + 3).
  EXPECT_EQ(sent().substr(0, 7), E + "[2;41f");
}

// putText returns the text after the letter-case conversion; digits are left as they are.
TEST_F(OutputTest, CaseModeConvertsAndReturnsTheText) {
  EXPECT_EQ(out().putText("aB1z", {.fg = 15, .letterCase = LetterCase::upper}, {1, 1}), "AB1Z");
  EXPECT_EQ(out().putText("aB1z", {.fg = 15, .letterCase = LetterCase::lower}, {1, 1}), "ab1z");
  EXPECT_EQ(out().putText("aB1z", {.fg = 15}, {1, 1}), "aB1z");
}

// Echoed codes are sent as typed and affect only that one call. The next call, with codes on,
// strips them, so the recorded bytes grow by "x" alone.
TEST_F(OutputTest, EchoedColourCodesShowAsTypedForThatTextOnly) {
  session.ansiMode = false;
  out().putText("@x@", {.fg = 15, .colourCodes = ColourCodes::echoed}, {1, 1});
  EXPECT_EQ(sent(), "@x@");
  out().putText("@x@", {.fg = 15, .colourCodes = ColourCodes::on}, {1, 1});
  EXPECT_EQ(sent(), "@x@x");
}

// Colour codes change the local cells the same way they change the caller's colours. The codes
// themselves take no cells, so "n" sits at column 14. Afterwards the model's own attribute is back
// to 0x0F.
TEST_F(OutputTest, LocalScreenShowsTheCallersTextAndColours) {
  out().putText("Hi @there@ %^now^", {.fg = 12, .bg = 4, .colourCodes = ColourCodes::on}, {3, 5});
  EXPECT_EQ(row(3).substr(4, 12), "Hi there now");
  EXPECT_EQ(at(3, 5), (Cell{'H', 0x4C}));   // bright red on red
  EXPECT_EQ(at(3, 8), (Cell{'t', 0x4B}));   // bright cyan on red
  EXPECT_EQ(at(3, 14), (Cell{'n', 0xCC}));  // blinking bright red on red
  EXPECT_EQ(local.screen().attribute(), 0x0F);

  // The model follows the caller's screen with the display off too.
  session.localDisplay = false;
  out().putText("unshown", {.fg = 15}, {6, 1});
  EXPECT_EQ(row(6).substr(0, 7), "unshown");
  EXPECT_NE(sent().find("unshown"), std::string::npos);
}

// newLines(0) sends nothing. At row 23, each new line past the last row scrolls the model up one,
// and the caller is sent one extra CR LF. One line therefore sends two pairs, and the cursor stays
// on row 23.
TEST_F(OutputTest, NewLinesScrollAtTheLastRow) {
  EXPECT_NO_THROW(out().newLines(0));
  EXPECT_EQ(sent(), "");
  out().putText("top", {.fg = 15}, {22, 1});
  out().putText("last", {.fg = 15}, {23, 1});
  sent().clear();
  out().newLines(1);
  EXPECT_EQ(sent(), "\r\n\r\n");  // one more CR LF past row 23
  EXPECT_EQ(fw.output.cursor().row, 23);
  EXPECT_EQ(fw.output.cursor().col, 1);
  EXPECT_EQ(row(22).substr(0, 4), "last");
  EXPECT_EQ(row(21).substr(0, 3), "top");

  sent().clear();
  // With CallerScroll::done the caller gets only the requested pairs, while the model still
  // scrolls by two, moving "last" from row 22 to row 20.
  out().newLines(2, Output::CallerScroll::done);
  EXPECT_EQ(sent(), "\r\n\r\n");
  EXPECT_EQ(row(20).substr(0, 4), "last");

  sent().clear();
  // Away from the last row no extra pair is sent: row 5 plus 2 gives row 7.
  fw.output.setCursor({5, fw.output.cursor().col});
  out().newLines(2);
  EXPECT_EQ(sent(), "\r\n\r\n");
  EXPECT_EQ(fw.output.cursor().row, 7);

  sent().clear();
  // A local-only session sends the caller no line ends.
  session.localOnly = true;
  out().newLines(3);
  EXPECT_EQ(sent(), "");
}

// The background is taken modulo 8 before the ANSI background is chosen, so 12 and 40 act as 4 and
// 0 and give 41 and 40. Each clear ends with ESC[2J and ESC[H and homes the cursor to 1,1.
TEST_F(OutputTest, ClearScreenFoldsTheBackground) {
  struct Case {
    int bg;
    std::string selection;
  } cases[] = {{0, "[1;37;40m"},  {12, "[1;37;41m"}, {17, "[1;37;44m"},
               {27, "[1;37;46m"}, {40, "[1;37;40m"}, {7, "[1;37;47m"}};
  for (const auto& c : cases) {
    sent().clear();
    // Moves the cursor off row 1 on each pass so that the homing is really checked.
    fw.output.setCursor({9, fw.output.cursor().col});
    out().clearScreen(c.bg);
    EXPECT_EQ(sent(), E + c.selection + E + "[2J" + E + "[H") << c.bg;
    EXPECT_EQ(fw.output.cursor().row, 1);
    EXPECT_EQ(fw.output.cursor().col, 1);
  }
}

// The local caller area is blanked in the cleared colour; background 4 gives attribute 0x4F.
TEST_F(OutputTest, ClearScreenClearsTheLocalCallerArea) {
  out().putText("junk", {.fg = 15}, {10, 10});
  out().clearScreen(4);
  EXPECT_EQ(row(10), std::string(80, ' '));
  EXPECT_EQ(at(10, 10).attr, 0x4F);
}

// With ANSI off, none of these calls emits an escape byte, and a form feed appears among the bytes
// sent.
TEST_F(OutputTest, NonAnsiCallerGetsNoEscapeBytes) {
  session.ansiMode = false;
  out().putLine("a@b@c",
                {.fg = 14, .bg = 2, .blink = true, .centre = true, .colourCodes = ColourCodes::on},
                {4, 4});
  out().clearScreen(3);
  out().clearToEol({5, 1}, 0);
  out().drawBox(
      {2, 2}, {6, 20},
      {.frame = 2, .border = {14, 0}, .fill = Colour{15, 1}, .shadow = true, .title = {11, 0}},
      "Box");
  EXPECT_EQ(sent().find('\x1b'), std::string::npos);
  EXPECT_NE(sent().find('\f'), std::string::npos);
}

// clearToEol positions the caller and clears from column 4 to the end in background 1. It then
// sends the caller back to the saved cursor at 12,30, so both cursors end where they were.
// Locally, columns 4 onward become blanks with attribute 0x1F.
TEST_F(OutputTest, ClearToEolPositionsTheCallerAndKeepsTheCursor) {
  out().putText("abcdefgh", {.fg = 15}, {7, 1});
  out().putText("", {.fg = 15}, {12, 30});
  sent().clear();
  out().clearToEol({7, 4}, 1);
  EXPECT_EQ(sent(),
            E + "[7;4f" + E + "[0m" + E + "[1;37;44m" + E + "[0K" + E + "[12;30f" + E + "[0m");
  EXPECT_EQ(row(7).substr(0, 5), "abc  ");
  EXPECT_EQ(at(7, 4).attr, 0x1F);
  EXPECT_EQ(fw.output.cursor().row, 12);
  EXPECT_EQ(fw.output.cursor().col, 30);
  EXPECT_EQ(local.screen().cursorRow(), 12);
  EXPECT_EQ(local.screen().cursorCol(), 30);
}

// Clearing the last caller row must not scroll the model, so row 22 keeps its text.
TEST_F(OutputTest, ClearToEolOnTheLastRowDoesNotScroll) {
  out().putText("keep", {.fg = 15}, {22, 1});
  out().putText("gone", {.fg = 15}, {23, 1});
  out().clearToEol({23, 1}, 0);
  EXPECT_EQ(row(22).substr(0, 4), "keep");
  EXPECT_EQ(row(23).substr(0, 4), "    ");
}

// Rows outside 1 to 23 and columns outside 1 to 80 are ignored; nothing is sent for them.
TEST_F(OutputTest, ClearToEolIgnoresPositionsOutsideTheCallerArea) {
  for (auto [r, c] : {std::pair{0, 1}, {24, 1}, {5, 0}, {5, 81}}) {
    out().clearToEol({r, c}, 0);
    EXPECT_EQ(sent(), "") << r << "," << c;
  }
}

// Box pieces as CP437 bytes: top-left, top-right, bottom-left,
// bottom-right, vertical, horizontal.
TEST_F(OutputTest, DrawBoxPiecesPerStyle) {
  struct Case {
    int style;
    std::string pieces;
  } cases[] = {
      {1, "\xDA\xBF\xC0\xD9\xB3\xC4"},
      {2, "\xC9\xBB\xC8\xBC\xBA\xCD"},
      {3, "\xD6\xB7\xD3\xBD\xBA\xC4"},
      {4, "\xD5\xB8\xD4\xBE\xB3\xCD"},
      {0, "      "},
      {7, "      "},
  };
  for (const auto& c : cases) {
    // Wipes the screen on each pass so that one style's pieces cannot remain under the next style.
    local.screen().clearAll(0x07);
    // The box spans columns 10 to 15: six columns with a four-column interior. Styles outside 1 to
    // 4 draw blanks.
    out().drawBox({2, 10}, {4, 15}, {.frame = c.style, .border = {14, 1}});
    const std::string& p = c.pieces;
    EXPECT_EQ(row(2).substr(9, 6), p.substr(0, 1) + std::string(4, p[5]) + p.substr(1, 1))
        << c.style;
    EXPECT_EQ(row(3).substr(9, 6), p.substr(4, 1) + "    " + p.substr(4, 1)) << c.style;
    EXPECT_EQ(row(4).substr(9, 6), p.substr(2, 1) + std::string(4, p[5]) + p.substr(3, 1))
        << c.style;
    // Border colour 14 on 1 gives attribute 0x1E, whatever the style.
    EXPECT_EQ(at(2, 10).attr, 0x1E);
  }
}

TEST_F(OutputTest, DrawBoxTitleKeptUpToFourLessThanTheWidth) {
  // w = 9: a title of 5 bytes fits, 6 does not.
  out().drawBox({2, 10}, {4, 20}, {.frame = 1, .border = {14, 0}, .title = {11, 1}}, "Hello");
  // The title is laid out as a bracket piece, a space, the title, a space and a closing bracket.
  // "Hello" fills the nine interior columns exactly (1 + 1 + 5 + 1 + 1), and the title is coloured
  // 11 on 1, attribute 0x1B.
  EXPECT_EQ(row(2).substr(9, 11), "\xDA\xB4 Hello \xC3\xBF");
  EXPECT_EQ(at(2, 13).attr, 0x1B);
  // "Hello!" is six bytes, more than 9 - 4, so the top edge is drawn plain.
  out().drawBox({6, 10}, {8, 20}, {.frame = 1, .border = {14, 0}, .title = {11, 1}}, "Hello!");
  EXPECT_EQ(row(6).substr(9, 11), "\xDA" + std::string(9, '\xC4') + "\xBF");
  // "Hey" leaves 2 spare columns, so one horizontal goes on each side.
  out().drawBox({10, 10}, {12, 20}, {.frame = 2, .border = {14, 0}, .title = {11, 1}}, "Hey");
  EXPECT_EQ(row(10).substr(9, 11), "\xC9\xCD\xB5 Hey \xC6\xCD\xBB");
  // An odd spare width puts the extra horizontal after the title.
  out().drawBox({14, 10}, {16, 21}, {.frame = 2, .border = {14, 0}, .title = {11, 1}}, "Hey");
  EXPECT_EQ(row(14).substr(9, 12), "\xC9\xCD\xB5 Hey \xC6\xCD\xCD\xBB");
}

// Without a fill colour the interior cells keep what was under them. With a fill colour, each
// interior cell becomes fillChar 177 in that colour, attribute 0x1F.
TEST_F(OutputTest, DrawBoxFillsTheInteriorOnlyWithAFillColour) {
  out().putText("xxxxxxxxxxxxxxxx", {.fg = 15}, {3, 5});
  out().drawBox({2, 5}, {4, 12}, {.frame = 1, .border = {14, 0}, .fillChar = 177});
  EXPECT_EQ(row(3).substr(4, 8), "\xB3xxxxxx\xB3");
  out().drawBox({2, 5}, {4, 12},
                {.frame = 1, .border = {14, 0}, .fill = Colour{15, 1}, .fillChar = 177});
  EXPECT_EQ(row(3).substr(4, 8), "\xB3\xB1\xB1\xB1\xB1\xB1\xB1\xB3");
  EXPECT_EQ(at(3, 6).attr, 0x1F);
}

// The shadow covers the two columns right of the box, from the box's second row down to one row
// below it, and that lower row from column 12 to 22. Characters stay; only attributes darken.
TEST_F(OutputTest, DrawBoxShadowDarkensWhatIsBeneath) {
  out().putText("AB", {.fg = 12}, {3, 21});
  out().putText("C", {.fg = 7}, {6, 14});
  out().drawBox({2, 10}, {5, 20}, {.frame = 1, .border = {14, 0}, .shadow = true});
  EXPECT_EQ(row(3).substr(20, 2), "AB");
  EXPECT_EQ(at(3, 21).attr, 0x04);  // bright red under the shadow turns red
  EXPECT_EQ(at(4, 21).attr, 0x08);  // grey on black elsewhere
  EXPECT_EQ(at(5, 22).attr, 0x08);
  EXPECT_EQ(at(2, 21).attr, 0x07);  // the top row casts no shadow
  EXPECT_EQ(row(6)[13], 'C');
  for (int c = 12; c <= 22; ++c) EXPECT_EQ(at(6, c).attr, 0x08) << c;
  EXPECT_EQ(at(6, 11).attr, 0x07);
}

TEST_F(OutputTest, DrawBoxShadowStaysInsideTheCallerArea) {
  // The box reaches row 23, so it casts no bottom shadow past the caller area. Row 23 keeps the
  // box's bottom edge, while the right shadow still lands at column 80.
  out().drawBox({20, 70}, {23, 79}, {.frame = 1, .border = {14, 0}, .shadow = true});
  EXPECT_EQ(row(23).substr(69, 10), "\xC0" + std::string(8, '\xC4') + "\xD9");
  EXPECT_EQ(at(21, 80).attr, 0x08);
}

// With the carrier event armed and the line reporting loss, sending text throws instead of
// returning.
TEST_F(OutputTest, SendingMeetsALostCarrier) {
  fw.serial.armCarrierEvent(true);
  line->lost = true;
  EXPECT_ANY_THROW(out().putText("x", {.fg = 15}));
}

}  // namespace
}  // namespace alms
