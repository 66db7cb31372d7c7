/*
 * Tests scanUtf8 and appendUtf8. scanUtf8 classifies the bytes at the front of a string: a
 * complete character with its code point and byte length, a partial start that is well formed so
 * far, or malformed with the count of bytes to drop. appendUtf8 is checked by scanning its output
 * back.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace alms {
namespace {

using Kind = Utf8Sequence::Kind;

// Only the front sequence is judged: "\xc3\xa9x" has length 2 and leaves x.
TEST(ScanUtf8, SequencesAtTheFront) {
  const struct {
    std::string bytes;
    Utf8Sequence expected;
  } cases[] = {
      {"A", {Kind::character, U'A', 1}},
      {std::string(1, '\0'), {Kind::character, 0, 1}},
      {"\x1b[", {Kind::character, 0x1B, 1}},
      {"\xc3\xa9x", {Kind::character, U'\u00E9', 2}},
      {"\xe2\x95\x94", {Kind::character, U'\u2554', 3}},
      {"\xf0\x9f\x98\x80", {Kind::character, U'\U0001F600', 4}},
      {"\xf4\x8f\xbf\xbf", {Kind::character, U'\U0010FFFF', 4}},
      {"\xef\xbf\xbf", {Kind::character, U'\uFFFF', 3}},
      // Cut short: the start is well formed so far.
      {"\xc3", {Kind::partial, 0, 1}},
      {"\xe2", {Kind::partial, 0, 1}},
      {"\xe2\x95", {Kind::partial, 0, 2}},
      {"\xf0\x9f\x98", {Kind::partial, 0, 3}},
      // Bytes that start nothing.
      {"\x80", {Kind::malformed, 0, 1}},
      {"\xbf", {Kind::malformed, 0, 1}},
      {"\xc0\x80", {Kind::malformed, 0, 1}},
      {"\xc1\xbf", {Kind::malformed, 0, 1}},
      {"\xf5\x80\x80\x80", {Kind::malformed, 0, 1}},
      {"\xff", {Kind::malformed, 0, 1}},
      // Overlong, surrogate and past U+10FFFF: the lead alone is dropped.
      {"\xe0\x80\xaf", {Kind::malformed, 0, 1}},
      {"\xe0\x9f\xbf", {Kind::malformed, 0, 1}},
      {"\xf0\x8f\xbf\xbf", {Kind::malformed, 0, 1}},
      {"\xed\xa0\x80", {Kind::malformed, 0, 1}},
      {"\xf4\x90\x80\x80", {Kind::malformed, 0, 1}},
      // A byte that breaks the sequence is not part of what is dropped.
      {"\xc3"
       "A",
       {Kind::malformed, 0, 1}},
      {"\xe2\x95"
       "A",
       {Kind::malformed, 0, 2}},
      {"\xf0\x9f\x98\xc3", {Kind::malformed, 0, 3}},
      {"\xe2\x1b", {Kind::malformed, 0, 1}},
  };
  for (const auto& c : cases) {
    const Utf8Sequence got = scanUtf8(c.bytes);
    EXPECT_EQ(got, c.expected) << testing::PrintToString(c.bytes) << " gave kind "
                               << static_cast<int>(got.kind) << " length " << got.length;
  }
}

TEST(AppendUtf8, EachLengthRoundTrips) {
  // One code point for each encoded length from 1 to 4 bytes, up to the top, U+10FFFF.
  for (const char32_t cp : {U'A', U'\u00E9', U'\u2554', U'\uFFFD', U'\U0001F600', U'\U0010FFFF'}) {
    std::string bytes;
    appendUtf8(bytes, cp);
    const Utf8Sequence back = scanUtf8(bytes);
    // Using bytes.size() as the expected length proves appendUtf8 wrote exactly one sequence, with
    // nothing extra.
    EXPECT_EQ(back, (Utf8Sequence{Kind::character, cp, bytes.size()})) << static_cast<int>(cp);
  }
  std::string e;
  // One exact byte check as well, so the round trip cannot pass through a matching pair of errors.
  appendUtf8(e, U'\u00E9');
  EXPECT_EQ(e, "\xc3\xa9");
}

}  // namespace
}  // namespace alms
