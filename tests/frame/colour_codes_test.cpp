/*
 * Checks the colour helpers. ansiColour builds one fixed-width escape from a foreground index and
 * a background index. blinkingColour adds a blink escape to it, and pcAttribute packs the pair
 * into one attribute byte. renderColourCodes turns code characters inside text into a coloured
 * string and a plain string. Every test is table driven: each case carries its inputs and the
 * exact expected bytes, and the inputs are streamed into the failure message.
 */
#include "frame/colour_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace alms {
namespace {

// Escape byte that starts every expected sequence below.
const std::string E = "\x1b";

TEST(AnsiColour, EveryForegroundOnEveryBackground) {
  // Expected foreground part, indexed by fg. The first eight entries and the last eight differ
  // only in the leading intensity digit.
  const char* fgText[16] = {"[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;",
                            "[0;33;", "[0;37;", "[1;30;", "[1;34;", "[1;32;", "[1;36;",
                            "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
  const char* bgText[8] = {"40m", "44m", "42m", "46m", "41m", "45m", "43m", "47m"};
  // Covers the whole 16 × 8 grid, 128 combinations, naming the failing pair.
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg)
      EXPECT_EQ(ansiColour(fg, bg, true), E + fgText[fg] + bgText[bg]) << fg << " on " << bg;
}

TEST(AnsiColour, OutOfTableValuesAndColourOff) {
  struct Case {
    int fg, bg;
    bool colour;
    std::string expected;
  } cases[] = {
      {16, 0, true, E + "[1;37;40m"},  // any other fg is bright white
      {-1, 3, true, E + "[1;37;46m"},
      {2, 8, true, E + "[0;32;40m"},  // any other bg is black
      {2, -1, true, E + "[0;32;40m"},
      {14, 1, false, E + "[1;37;40m"},  // colour off: always bright white on black
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ansiColour(c.fg, c.bg, c.colour), c.expected) << c.fg << "/" << c.bg;
    // The length check shows that fallback inputs still yield a single ten-byte escape and never a
    // longer or partial one.
    EXPECT_EQ(ansiColour(c.fg, c.bg, c.colour).size(), 10u);
  }
}

TEST(BlinkingColour, DarkColourChangesOneByteBrightColourIsDoubled) {
  // A dark foreground gets only the blink escape. A bright one, such as 12, first emits its normal
  // escape and then the blink escape with the same colour digit, twenty bytes in all.
  EXPECT_EQ(blinkingColour(4, 0, true), E + "[5;31;40m");
  EXPECT_EQ(blinkingColour(12, 0, true), E + "[1;31;40m" + E + "[5;31;40m");
  EXPECT_EQ(blinkingColour(15, 2, true), E + "[1;37;42m" + E + "[5;37;42m");
}

TEST(PcAttribute, ColoursAboveFifteenBlink) {
  // Worked: 28 is 16 + 12, giving 0x80 | 12 = 140. For 31 on 4 the result is 0x80 | (4 << 4) | 15
  // = 207, and without the 16 the same pair gives 0x4F.
  EXPECT_EQ(pcAttribute(28, 0), 140);  // blinking bright red
  EXPECT_EQ(pcAttribute(15, 4), 0x4F);
  EXPECT_EQ(pcAttribute(31, 4), 207);
  EXPECT_EQ(pcAttribute(7, 0), 0x07);
}

// Escape strings shared by the renderColourCodes cases.
const std::string kCyan = E + "[0;36;40m";
const std::string kBrightCyan = E + "[1;36;40m";
const std::string kWhite = E + "[1;37;40m";
const std::string kReset = E + "[0m";

// Each case gives the text, the foreground, the codes and skip switches, and the expected coloured
// and plain results. A leading * gives the dark form of a code's colour and % makes it blink. %
// alone emits the bright escape first, then the blink one. Every span is closed by a reset and the
// call's own colour.
TEST(ColourCodes, Cases) {
  struct Case {
    const char* text;
    int fg;
    bool codes, skip;
    std::string coloured, plain;
  } cases[] = {
      {"@abc", 15, true, false, kWhite + "@abc", "@abc"},
      {"*@abc@", 15, true, false, kWhite + kReset + kCyan + "abc" + kReset + kWhite, "abc"},
      {"%*@abc@", 15, true, false, kWhite + kReset + E + "[5;36;40m" + "abc" + kReset + kWhite,
       "abc"},
      {"*%@abc@", 15, true, false, kWhite + kReset + E + "[5;36;40m" + "abc" + kReset + kWhite,
       "abc"},
      {"%@abc@", 15, true, false,
       kWhite + kReset + kBrightCyan + E + "[5;36;40m" + "abc" + kReset + kWhite, "abc"},
      {"x@abc@y", 15, true, false,
       kWhite + "x" + kReset + kBrightCyan + "abc" + kReset + kWhite + "y", "xabcy"},
      {"@abc@", 15, false, false, kWhite + "@abc@", "@abc@"},
      {"@abc@", 15, true, true, kWhite + "@abc@", "@abc@"},
      // A modifier not followed by a code character stays.
      {"50% off", 15, true, false, kWhite + "50% off", "50% off"},
      // The plain form loses a modifier group even without a closing code.
      {"*@abc", 15, true, false, kWhite + "*@abc", "abc"},
      // A group that slides into the examined position stays in the plain form.
      {"*@*@x", 15, true, false, kWhite + kReset + kCyan + "*" + kReset + kWhite + "x", "*x"},
      {"**@a@", 15, true, false, kWhite + "*" + kReset + kCyan + "a" + kReset + kWhite, "*a"},
  };
  for (const auto& c : cases) {
    const ColouredText got = renderColourCodes(c.text, c.fg, 0, false, c.codes, c.skip, true);
    EXPECT_EQ(got.coloured, c.coloured) << c.text;
    EXPECT_EQ(got.plain, c.plain) << c.text;
  }
}

// With the fourth argument true, the call's own colour 12 on 0 is written as the bright-plus-blink
// pair. After the closing code the text goes back to that pair, not to plain bright red.
TEST(ColourCodes, PressEnterPromptReturnsToTheCallersBlinkingColour) {
  const ColouredText got =
      renderColourCodes(" Press (%}ENTER}) to Continue ", 12, 0, true, true, false, true);
  const std::string own = E + "[1;31;40m" + E + "[5;31;40m";
  EXPECT_EQ(got.coloured, own + " Press (" + kReset + E + "[1;37;40m" + E + "[5;37;40m" + "ENTER" +
                              kReset + own + ") to Continue ");
  EXPECT_EQ(got.plain, " Press (ENTER) to Continue ");
}

// Every code keeps the background passed to the call (1 here). A leading * switches that code to
// its dark form.
TEST(ColourCodes, EveryCodeTakesItsColourAndTheCallsBackground) {
  struct Case {
    char code;
    std::string bright, dark;
  } cases[] = {
      {'@', "[1;36;44m", "[0;36;44m"}, {'^', "[1;31;44m", "[0;31;44m"},
      {'|', "[1;35;44m", "[0;35;44m"}, {'{', "[1;33;44m", "[0;33;44m"},
      {'}', "[1;37;44m", "[0;37;44m"}, {'~', "[1;34;44m", "[0;34;44m"},
      {'`', "[1;32;44m", "[0;32;44m"},
  };
  // Foreground 7 on background 1 is the call's own colour, which opens the text and follows each
  // closing code.
  const std::string own = E + "[0;37;44m";
  for (const auto& c : cases) {
    const std::string code(1, c.code);
    EXPECT_EQ(renderColourCodes(code + "a" + code, 7, 1, false, true, false, true).coloured,
              own + kReset + E + c.bright + "a" + kReset + own)
        << c.code;
    EXPECT_EQ(renderColourCodes("*" + code + "a" + code, 7, 1, false, true, false, true).coloured,
              own + kReset + E + c.dark + "a" + kReset + own)
        << c.code;
  }
}

}  // namespace
}  // namespace alms
