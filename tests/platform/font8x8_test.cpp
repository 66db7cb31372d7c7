/*
 * Checks the 8x8 glyph table through pixel counts. Space and codes outside 33..126 are blank, and
 * every printable has pixels. Codes 32..126 give 95 distinct glyphs, and bit 7 of each row byte is
 * the leftmost column.
 */
#include "platform/font8x8.h"

#include <gtest/gtest.h>

#include <set>

namespace alms {
namespace {

// Sums the set bits over a glyph's eight row bytes, so 0 means the glyph is blank.
int setBits(const std::array<uint8_t, 8>& g) {
  int n = 0;
  for (uint8_t row : g) n += __builtin_popcount(row);
  return n;
}

TEST(Font8x8, BlankIsEmptyAndLettersHavePixels) {
  EXPECT_EQ(setBits(glyph8x8(' ')), 0);
  EXPECT_GT(setBits(glyph8x8('E')), 10);
}

TEST(Font8x8, EveryPrintableButSpaceHasPixels) {
  for (int code = 33; code <= 126; ++code) {
    EXPECT_GT(setBits(glyph8x8(static_cast<uint8_t>(code))), 0) << code;
  }
}

TEST(Font8x8, CodesOutsideThePrintableRangeAreBlank) {
  for (int code : {0, 1, 31, 127, 128, 219, 255}) {
    EXPECT_EQ(setBits(glyph8x8(static_cast<uint8_t>(code))), 0) << code;
  }
}

TEST(Font8x8, PrintablesAreAllDifferent) {
  std::set<std::array<uint8_t, 8>> seen;
  for (int code = 32; code <= 126; ++code) seen.insert(glyph8x8(static_cast<uint8_t>(code)));
  // 95 is the number of codes from 32 through 126, so any two printables sharing a glyph would
  // leave the set smaller.
  EXPECT_EQ(seen.size(), 95u);
}

TEST(Font8x8, LeftmostPixelIsBitSeven) {
  // "E" has its upright stroke on the left edge and nothing in the last column.
  for (int row = 0; row < 7; ++row) {
    EXPECT_TRUE(glyph8x8('E')[row] & 0x80) << row;
    EXPECT_FALSE(glyph8x8('E')[row] & 0x01) << row;
  }
}

}  // namespace
}  // namespace alms
