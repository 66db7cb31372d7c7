/*
 * Exercises Display's two file paths against files written into a scratch working directory.
 * showTextFile sends text line by line, each line ending in a zero byte and CRLF, with a pause
 * prompt after every twenty-one lines. sendAnsiFile sends raw bytes in 256-byte blocks that a
 * caller or sysop key can stop. The fixture's line records every byte sent and supplies scripted
 * input, where -1 is a look that found nothing. The local screen, the clock and the waiter show
 * what the sysop sees and how long waits took.
 */
#include "frame/display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame_fixture.h"
#include "kept_line.h"
#include "platform/failure.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

namespace fs = std::filesystem;
const std::string E = "\x1b";
// One zero byte, which text lines carry before their line ending.
const std::string Z(1, '\0');

int count(const std::string& text, const std::string& what) {
  int n = 0;
  // Searching again one byte past each hit also counts overlapping matches.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string numberedLines(int n) {
  std::string text;
  // Zero-padded two-digit names: 100 + i with its leading 1 cut off, so i = 7 gives line07.
  for (int i = 1; i <= n; ++i) text += "line" + std::to_string(100 + i).substr(1) + "\r\n";
  return text;
}

std::string patternBytes(std::size_t n) {
  std::string bytes;
  // A repeating alphabet, so any lost or repeated block shows in a byte comparison.
  for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

class DisplayTest : public ::testing::Test, public test::FrameFixture {
 protected:
  void SetUp() override {
    session.dropFileType = DropFileType::chainTxt;
    // The screen clears recompute the session clock from here.
    fw.live.doorStartMinute = session.logonMinute = static_cast<int16_t>(minuteOfDay(clock.now()));
  }
  void write(const std::string& name, const std::string& bytes) {
    test::writeFile(dir_ / name, bytes);
  }
  std::string& sent() { return line->sent; }
  bool screenHas(std::string_view text) const {
    for (int r = 1; r <= 25; ++r)
      if (row(r).find(text) != std::string::npos) return true;
    return false;
  }
  // Entering the scratch directory lets tests pass bare file names.
  test::ScratchDir dir_{test::ScratchDir::Enter::yes};
};

TEST_F(DisplayTest, TextFilePausesAfterTwentyOneLines) {
  struct Case {
    int lines;
    int pauses;
    int clears;
  } cases[] = {{20, 0, 0}, {21, 1, 1}, {22, 1, 1}, {43, 2, 2}};
  for (const auto& c : cases) {
    sent().clear();
    write("TEXT", numberedLines(c.lines));
    line->type("xxx");
    fw.display.showTextFile("TEXT", Display::Then::nothing, Display::Layout::overScreen);
    EXPECT_EQ(count(sent(), "to Exit"), c.pauses) << c.lines;
    EXPECT_EQ(count(sent(), E + "[2J"), c.clears) << c.lines;
    const std::string last = "line" + std::to_string(100 + c.lines).substr(1) + Z + "\r\n";
    EXPECT_EQ(count(sent(), last), 1) << c.lines;
    // Drops any typed keys the run did not read, so they cannot reach the next case.
    line->input.clear();
  }
}

TEST_F(DisplayTest, LineAfterThePauseComesOnTheClearedScreen) {
  write("TEXT", numberedLines(22));
  line->type("x");
  fw.display.showTextFile("TEXT", Display::Then::nothing, Display::Layout::overScreen);
  // The line after the pause must follow the last clear and land on row 1.
  const auto clear = sent().rfind(E + "[2J");
  EXPECT_GT(sent().find("line22" + Z), clear);
  EXPECT_LT(sent().find("line21" + Z), clear);
  EXPECT_EQ(row(1).substr(0, 6), "line22");
}

TEST_F(DisplayTest, AnsweringEAtThePauseStops) {
  for (const char* answer : {"E", "e"}) {
    sent().clear();
    write("TEXT", numberedLines(30));
    line->type(answer);
    fw.display.showTextFile("TEXT", Display::Then::nothing, Display::Layout::overScreen);
    EXPECT_NE(sent().find("line21" + Z), std::string::npos);
    EXPECT_EQ(sent().find("line22"), std::string::npos) << answer;
    EXPECT_EQ(count(sent(), E + "[2J"), 0);
  }
}

TEST_F(DisplayTest, TextLinesGoOutWithAZeroByteAndTheLocalCopyInBrightWhite) {
  // CRLF and a lone LF both end a line, while a bare CR stays inside it. The local copy is drawn
  // in attribute 0x0F, and the cursor ends on the row after the last line.
  write("TEXT", "first\r\nsecond\nlast\rline");
  fw.display.showTextFile("TEXT", Display::Then::nothing, Display::Layout::overScreen);
  EXPECT_EQ(sent(), E + "[1;1f" + E + "[0m" + "first" + Z + "\r\n" + "second" + Z + "\r\n" +
                        "last\rline" + Z + "\r\n");
  EXPECT_EQ(row(1).substr(0, 6), "first ");
  EXPECT_EQ(row(2).substr(0, 7), "second ");
  EXPECT_EQ(local.screen().cell(1, 1), (Cell{'f', 0x0F}));
  EXPECT_EQ(fw.output.cursor().row, 4);
  EXPECT_EQ(fw.output.cursor().col, 1);
}

TEST_F(DisplayTest, ControlZEndsATextFile) {
  write("TEXT",
        "a\r\nb\r\n\x1a"
        "after the end\r\n");
  fw.display.showTextFile("TEXT", Display::Then::nothing, Display::Layout::overScreen);
  EXPECT_EQ(sent().find("after"), std::string::npos);
  EXPECT_NE(sent().find("b" + Z + "\r\n"), std::string::npos);
}

TEST_F(DisplayTest, ModeOneClearsFirstModeTwoWritesThroughPutText) {
  write("TEXT", "one\r\ntwo\r\n");
  fw.display.showTextFile("TEXT", Display::Then::nothing, Display::Layout::clearedScreen);
  // clearedScreen opens with colour, clear and home escapes.
  EXPECT_EQ(sent().substr(0, 17), E + "[1;37;40m" + E + "[2J" + E + "[H");

  sent().clear();
  fw.output.setCursor({5, 3});
  session.localDisplay = false;  // the caller still gets the lines
  fw.display.showTextFile("TEXT", Display::Then::nothing, Display::Layout::asText);
  // asText places each line with its own position escape, one row per line.
  EXPECT_EQ(sent(), E + "[1;1f" + E + "[0m" + E + "[1;1f" + E + "[1;37;40mone" + E + "[0m" + E +
                        "[2;1f" + E + "[1;37;40mtwo" + E + "[0m");
}

// Files with the escapes in these cases are sent as one block. Their line breaks are dropped and a
// single zero byte closes the block, yet the cursor row still advances once per line.
TEST_F(DisplayTest, PositionedAnsiFileIsSentAsOneBlock) {
  struct Case {
    const char* bytes;
    const char* joined;
    int rows;
  } cases[] = {
      {"top\r\n\x1b[sMid\x1b[u\r\nend", "top\x1b[sMid\x1b[uend", 3},
      {"\x1b[Aup\r\n", "\x1b[Aup", 1},
      {"\x1b[Cx\r\ny\r\n", "\x1b[Cxy", 2},
      {"a\x1b[b\r\n", "a\x1b[b", 1},
  };
  for (const auto& c : cases) {
    sent().clear();
    write("ART", c.bytes);
    fw.display.showTextFile("ART", Display::Then::nothing, Display::Layout::overScreen);
    EXPECT_EQ(sent(), E + "[1;1f" + E + "[0m" + c.joined + Z) << c.bytes;
    EXPECT_EQ(fw.output.cursor().row, c.rows);
  }
}

// These escapes alone keep the file line by line: two zero-terminated lines.
TEST_F(DisplayTest, PositionsAloneDoNotMakeAPositionedFile) {
  write("ART", "\x1b[10;5Hx\r\n\x1b[2Jy\x1b[2A\r\n");
  fw.display.showTextFile("ART", Display::Then::nothing, Display::Layout::overScreen);
  EXPECT_EQ(count(sent(), Z + "\r\n"), 2);
}

TEST_F(DisplayTest, PositionedFileRowStaysInTheCallerArea) {
  write("ART", "\x1b[s" + numberedLines(40));
  fw.display.showTextFile("ART", Display::Then::nothing, Display::Layout::overScreen);
  // Forty lines sent as one block still leave the cursor on row 23.
  EXPECT_EQ(fw.output.cursor().row, 23);
  EXPECT_EQ(count(sent(), Z), 1);
}

TEST_F(DisplayTest, AfterOneAsksForEnter) {
  write("TEXT", "one\r\n");
  line->type("\r");
  fw.display.showTextFile("TEXT", Display::Then::pressEnter, Display::Layout::overScreen);
  EXPECT_NE(sent().find("to Continue "), std::string::npos);
  EXPECT_TRUE(line->input.empty());
}

TEST_F(DisplayTest, MissingFileIsReportedAndTheFlowGoesOn) {
  const int64_t before = clock.monotonicMs();
  fw.display.showTextFile("NOFILE", Display::Then::pressEnter, Display::Layout::clearedScreen);
  // A missing file sends a notice with a bell, waits two seconds and returns without throwing. A
  // blank name counts as missing too.
  EXPECT_EQ(sent(), "\r\n" + E + "[2;32f" + E + "[1;31;40mFile not found!" + E + "[0m\a\r\n");
  EXPECT_EQ(clock.monotonicMs() - before, delaySecondsMs(2));
  sent().clear();
  fw.display.sendAnsiFile("   ", Display::Then::pressEnter);
  EXPECT_NE(sent().find("File not found!"), std::string::npos);
}

TEST_F(DisplayTest, NamesAreStrippedAndMatchedWithoutCase) {
  write("PRICEG", "price list\r\n");
  write("Address.Txt", "address\r\n");
  // Surrounding blanks and a trailing dot are trimmed, and names match regardless of case.
  fw.display.showTextFile("  PRICEG.  ", Display::Then::nothing, Display::Layout::overScreen);
  EXPECT_NE(sent().find("price list" + Z), std::string::npos);
  fw.display.showTextFile(" address.txt", Display::Then::nothing, Display::Layout::overScreen);
  EXPECT_NE(sent().find("address" + Z), std::string::npos);
  sent().clear();
  fw.display.sendAnsiFile("priceg. ", Display::Then::nothing);
  // sendAnsiFile passes the bytes through unchanged, line endings included.
  EXPECT_EQ(sent(), "price list\r\n");
}

TEST_F(DisplayTest, AnsiFileIsSentWholeOnce) {
  // Sizes around the 256-byte block edges show no block is lost or sent twice.
  for (std::size_t size : {1u, 255u, 256u, 257u, 512u, 600u}) {
    sent().clear();
    const std::string bytes = patternBytes(size);
    write("ART", bytes);
    fw.display.sendAnsiFile("ART", Display::Then::nothing);
    EXPECT_EQ(sent(), bytes) << size;
  }
}

TEST_F(DisplayTest, AnsiFileKeepsZeroBytesAndControlZ) {
  const std::string bytes = std::string(
      "ab\0c\x1a"
      "SAUCE",
      10);
  write("ART", bytes);
  fw.display.sendAnsiFile("ART", Display::Then::nothing);
  // Zero bytes and control-Z, which end a text file, are plain data here.
  EXPECT_EQ(sent(), bytes);
}

TEST_F(DisplayTest, CallerStopsAnAnsiFileAfterTheCurrentBlock) {
  struct Case {
    std::vector<int> typed;
    std::size_t sentBytes;
  } cases[] = {
      {{-1, ' '}, 256}, {{-1, -1, 'Q'}, 512},   {{'q'}, 0},      {{-1, 'X'}, 256},
      {{-1, 'x'}, 256}, {{'a', 'b', 'c'}, 600}, {{-1, 27}, 600},
  };
  const std::string bytes = patternBytes(600);
  write("ART", bytes);
  for (const auto& c : cases) {
    sent().clear();
    line->input.assign(c.typed.begin(), c.typed.end());
    fw.display.sendAnsiFile("ART", Display::Then::nothing);
    EXPECT_EQ(sent(), bytes.substr(0, c.sentBytes)) << c.typed.back();
  }
}

TEST_F(DisplayTest, SysopKeyStopsAnAnsiFile) {
  write("ART", patternBytes(600));
  // A pending sysop key stops the file before its first block.
  keys->pushKey(0x3B00);
  fw.display.sendAnsiFile("ART", Display::Then::nothing);
  EXPECT_EQ(sent(), "");
}

TEST_F(DisplayTest, AnsiFileDrawsOverTheStatusRowsThenTheWindowReturns) {
  // The file may draw on the status rows, and afterwards the window is rows 1 to 23 again.
  write("ART", E + "[25;1fZ" + E + "[1;1fA");
  fw.display.sendAnsiFile("ART", Display::Then::nothing);
  EXPECT_EQ(local.screen().cell(25, 1).ch, 'Z');
  EXPECT_EQ(local.screen().windowTop(), 1);
  EXPECT_EQ(local.screen().windowBottom(), 23);
}

TEST_F(DisplayTest, LocalSessionSendsNothing) {
  // Local only: nothing is sent, yet both files are still drawn locally from row 1.
  session.localOnly = true;
  write("ART", "art");
  write("TEXT", "text\r\n\x1b[s\r\n");
  fw.display.sendAnsiFile("ART", Display::Then::nothing);
  EXPECT_EQ(row(1).substr(0, 3), "art");
  fw.display.showTextFile("TEXT", Display::Then::nothing, Display::Layout::overScreen);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(row(1).substr(0, 4), "text");
}

TEST_F(DisplayTest, AfterTwoWaitsForQXOrBlank) {
  write("ART", "art");
  // Only a blank, Q or X ends the wait, and a look that finds nothing sleeps once through the
  // waiter. Other keys such as z are read and dropped, and the X is consumed, leaving only k.
  line->input.assign({-1, -1, 'z', -1, 'X', 'k'});
  fw.display.sendAnsiFile("ART", Display::Then::waitForStopKey);
  EXPECT_EQ(line->input.size(), 1u);  // the wait ended at the X
  EXPECT_EQ(waiter.waits, 2);         // once for each look that found nothing
}

TEST_F(DisplayTest, AfterTwoReadsWaitingBytesWithoutPausing) {
  write("ART", "art");
  line->input.assign({'a', 'b', 'c', 'd', ' '});
  fw.display.sendAnsiFile("ART", Display::Then::waitForStopKey);
  EXPECT_TRUE(line->input.empty());
  EXPECT_EQ(waiter.waits, 0);  // the blank behind four other keys ends it at once
}

TEST_F(DisplayTest, AfterTwoEndsOnAnySysopKey) {
  write("ART", "art");
  line->input.assign({-1, -1, -1, 'q'});
  // The first key stops the file before it starts, the second ends the wait.
  keys->pushKey('a');
  keys->pushKey('b');
  fw.display.sendAnsiFile("ART", Display::Then::waitForStopKey);
  EXPECT_EQ(sent(), "");
  EXPECT_EQ(line->input.size(), 2u);
}

TEST_F(DisplayTest, AfterTwoWaitStillWatchesTheSession) {
  // With no input, the wait runs into the keyboard timeout and exits; with carrier lost on the
  // kept line, it exits as well.
  test::ScriptedLine kept;
  test::attachKept(*this, kept);
  session.localOnly = true;  // no port re-opening while idle
  write("ART", "art");
  EXPECT_THROW(fw.display.sendAnsiFile("ART", Display::Then::waitForStopKey), ProgramExit);
  EXPECT_TRUE(screenHas("Keyboard timeout after 3.0 minutes"));

  session.localOnly = false;
  test::attachKept(*this, kept);
  kept.lost = true;
  EXPECT_THROW(fw.display.sendAnsiFile("ART", Display::Then::waitForStopKey), ProgramExit);
  EXPECT_TRUE(screenHas("Carrier lost"));
}

TEST_F(DisplayTest, ADirectoryOfThatNameIsNoDisplayFile) {
  // A directory of that name is reported the same way as a missing file.
  fs::create_directory(dir_ / "ADIR");
  fw.display.sendAnsiFile("ADIR", Display::Then::nothing);
  EXPECT_NE(sent().find("File not found!"), std::string::npos);
}

}  // namespace
}  // namespace alms
