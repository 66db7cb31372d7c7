/*
 * Checks the text and number helpers from basic_text.h with case tables, streaming each input into
 * the failure message so a broken row names itself. The tables fix number text with its blanks and
 * sign, and readDecimal's reading of a leading number. They also fix half-to-even rounding into
 * int16 and int32, whose range checks throw Failure carrying error::overflow, and clamping into
 * int16 without wrap. The rest covers ASCII-only case changes, trimming of blanks only, and byte
 * comparison that treats bytes as unsigned.
 */
#include "common/basic_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include <limits>

#include "platform/failure.h"

namespace alms {
namespace {

// numberText puts a blank before a non-negative number and one after every number; plainNumber has
// neither; signedNumber keeps only the leading blank. So 53 gives " 53 ", "53", " 53", while -1
// gives "-1 ", "-1", "-1".
TEST(NumberText, Forms) {
  struct Case {
    long value;
    const char* numberText;
    const char* plain;
    const char* signedText;
  };
  const Case cases[] = {
      {53, " 53 ", "53", " 53"},
      {0, " 0 ", "0", " 0"},
      {-1, "-1 ", "-1", "-1"},
      {-32768, "-32768 ", "-32768", "-32768"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numberText(c.value), c.numberText) << c.value;
    EXPECT_EQ(plainNumber(c.value), c.plain) << c.value;
    EXPECT_EQ(signedNumber(c.value), c.signedText) << c.value;
  }
}

TEST(ReadDecimal, NumberAtStart) {
  struct Case {
    const char* text;
    double value;
  };
  // readDecimal skips leading blanks and takes the longest number at the start, ignoring the rest.
  // "1,234" stops at the comma giving 1, "1e" and "1e+" drop the unfinished exponent, and text
  // with no number first, like "$25", gives 0. A huge exponent reads as infinity, a tiny one as 0.
  const Case cases[] = {
      {"12 apples", 12},
      {"abc", 0},
      {"", 0},
      {"   42", 42},
      {"2.5", 2.5},
      {"1e2", 100},
      {"1E+2x", 100},
      {"-7", -7},
      {"+3", 3},
      {".5", 0.5},
      {"5.", 5},
      {"1,234", 1},
      {"1e", 1},
      {"1e+", 1},
      {"-", 0},
      {".", 0},
      {"0012", 12},
      {"3-4", 3},
      {"1e999", std::numeric_limits<double>::infinity()},
      {"1e-999", 0},
      {"$25", 0},
      {"25.00", 25},
  };
  for (const Case& c : cases) EXPECT_EQ(readDecimal(c.text), c.value) << c.text;
}

TEST(RoundHalfEven, Table) {
  struct Case {
    double in;
    int out;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, with the sign kept: -2.5
  // gives -2. -32768.5 rounds to even -32768 and so stays in range.
  const Case cases[] = {
      {2.5, 2}, {3.5, 4},  {-2.5, -2}, {-3.5, -4}, {0.5, 0},         {1.5, 2},           {2.4, 2},
      {2.6, 3}, {-0.4, 0}, {-2.6, -3}, {0, 0},     {32767.4, 32767}, {-32768.5, -32768},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toInt16(c.in), c.out) << c.in;
    EXPECT_EQ(toInt32(c.in), c.out) << c.in;
  }
}

TEST(RoundHalfEven, OverflowThrowsSix) {
  // Each of these rounds outside -32768..32767: 32767.5 goes to even 32768 and -32768.6 to -32769,
  // so both overflow though -32768.5 does not.
  const double int16Out[] = {32768, -32769, 32767.5, -32768.6, 1e10};
  for (double v : int16Out) {
    try {
      toInt16(v);
      ADD_FAILURE() << v;
    } catch (const Failure& f) {
      EXPECT_EQ(f.errorNumber(), error::overflow) << v;
    }
  }
  EXPECT_EQ(toInt32(2147483647.0), 2147483647);
  EXPECT_EQ(toInt32(-2147483648.0), std::numeric_limits<int32_t>::min());
  EXPECT_THROW(toInt32(2147483648.0), Failure);
  EXPECT_THROW(toInt32(-2147483649.0), Failure);
  // NaN has no integer value and is refused like an out-of-range number.
  EXPECT_THROW(toInt32(std::numeric_limits<double>::quiet_NaN()), Failure);
  // "1e999" reads as infinity, so the int32 conversion after reading throws.
  EXPECT_THROW(readInt32("1e999"), Failure);
}

TEST(ClampToInt16, StopsAtTheEndsInsteadOfWrapping) {
  // The input is int64, so values far past the int16 ends, down to INT64_MIN, must land on 32767
  // or -32768 rather than wrap.
  const std::pair<int64_t, int16_t> cases[] = {
      {0, 0},           {-5, -5},         {32767, 32767},     {32772, 32767},
      {-32768, -32768}, {-32773, -32768}, {INT64_MAX, 32767}, {INT64_MIN, -32768}};
  for (const auto& [value, clamped] : cases) EXPECT_EQ(clampToInt16(value), clamped) << value;
}

TEST(ReadInt, TextToRoundedNumber) {
  EXPECT_EQ(readInt16(" 12 apples"), 12);
  // Text is read as a decimal, then rounded half to even, so "3.5" becomes 4. 100000 fits int32
  // but throws for int16.
  EXPECT_EQ(readInt16("3.5"), 4);
  EXPECT_EQ(readInt16("letters"), 0);
  EXPECT_EQ(readInt32("100000"), 100000);
  EXPECT_THROW(readInt16("100000"), Failure);
}

TEST(Case, AsciiOnly) {
  // Only a-z and A-Z change. Bytes above 127 and the characters next to the letter ranges (@ [ `
  // {) stay as they are.
  EXPECT_EQ(upperAscii("abc xyz 123 \x82\xe1"), "ABC XYZ 123 \x82\xe1");
  EXPECT_EQ(lowerAscii("ABC xyz @[`{"), "abc xyz @[`{");
}

TEST(Trim, BlanksOnly) {
  EXPECT_EQ(trimBlanks("  a b  "), "a b");
  // Only spaces count as blanks; tabs are kept.
  EXPECT_EQ(trimBlanks("\ta\t"), "\ta\t");
  EXPECT_EQ(trimBlanks("    "), "");
  EXPECT_EQ(trimLeftBlanks("  a "), "a ");
  EXPECT_EQ(trimRightBlanks("  a "), "  a");
  EXPECT_EQ(trimRightBlanks(""), "");
}

TEST(CompareBytes, UnsignedAndPrefix) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  // Bytes compare as unsigned, so 0xE9 sorts after 'z'. A prefix sorts before the longer text, so
  // "" < "0" < "00". Blank and '-' sort below '0'. Results here are -1, 0 or 1.
  const Case cases[] = {
      {"", "0", -1},   {"0", "0", 0}, {"00", "0", 1}, {" 1", "0", -1},
      {"-5", "0", -1}, {"1", "0", 1}, {"A", "0", 1},  {"\xe9", "z", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(compareBytes(c.a, c.b), c.result) << c.a << "|" << c.b;
}

}  // namespace
}  // namespace alms
