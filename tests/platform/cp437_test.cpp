/*
 * Checks the CP437 mapping both ways: fixed code-to-character pairs, that codes 1 to 255 each give
 * a different character and map back to their code, that space maps back to 32 while an unmapped
 * character gives nullopt, and that a byte string converts to UTF-8.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace alms {
namespace {

TEST(Cp437, SpotChecks) {
  struct {
    uint8_t code;
    char32_t cp;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x18, U'\u2191'}, {0x1B, U'\u2190'}, {0x20, U' '},
      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'},
      {0xB0, U'\u2591'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'},
      {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(c.code), c.cp) << int(c.code);
}

// Code 0 is left out because it shows as a space, the same character as code 0x20, so 255 distinct
// values is the most possible.
TEST(Cp437, EveryCodeFromOneUpShowsADistinctCharacter) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) seen.insert(cp437ToUnicode(static_cast<uint8_t>(code)));
  EXPECT_EQ(seen.size(), 255u);
}

TEST(Cp437, ReverseMapRoundTripsAndKeepsBlankAsSpace) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(code))), code);
  }
  EXPECT_EQ(unicodeToCp437(U' '), 32);
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);
}

TEST(Cp437, Utf8OfBoxCorner) { EXPECT_EQ(cp437ToUtf8("\xC9\xCD A"), "\u2554\u2550 A"); }

}  // namespace
}  // namespace alms
