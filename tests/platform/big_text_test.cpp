/*
 * Draws strings as 8x8 glyphs onto a TextScreen with bigText and checks which cells change and
 * that drawing past the screen edges does not fail.
 */
#include "platform/big_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/font8x8.h"

namespace alms {
namespace {

TEST(BigText, SetBitsWriteTheFillClearBitsLeaveTheCell) {
  TextScreen screen;
  screen.clearAll(0x07);
  screen.putCells(3, 1, std::string(80, '.'), 0x07);
  bigText(screen, "A!", "#x", 3, 5, 207);
  for (int pixelRow = 0; pixelRow < 8; ++pixelRow) {
    for (int i = 0; i < 2; ++i) {
      const uint8_t bits =
          glyph8x8(static_cast<uint8_t>("A!"[i]))[static_cast<std::size_t>(pixelRow)];
      for (int bit = 0; bit < 8; ++bit) {
        const Cell c = screen.cell(3 + pixelRow, 5 + 8 * i + bit);
        // Bit 0x80 of a glyph row is its leftmost column, and each character takes 8 columns.
        if (bits & (0x80 >> bit)) {
          EXPECT_EQ(c, (Cell{'#', 207}));
        } else {
          EXPECT_EQ(c.attr, 0x07);
        }
      }
    }
  }
  EXPECT_EQ(screen.cell(3, 4), (Cell{'.', 0x07}));
  // An empty fill string draws solid blocks, character 219.
  bigText(screen, "A", "", 12, 1, 0x0E);
  int blocks = 0;
  for (int r = 12; r < 20; ++r)
    for (int c = 1; c <= 8; ++c) blocks += screen.cell(r, c) == Cell{219, 0x0E};
  EXPECT_GT(blocks, 0);
}

TEST(BigText, ClipsAtTheScreenEdge) {
  TextScreen screen;
  // Twelve glyphs from column 75 and eight rows from row 20 run past both 80 columns and 25 rows.
  EXPECT_NO_FATAL_FAILURE(bigText(screen, "WWWWWWWWWWWW", "#", 20, 75, 7));
}

}  // namespace
}  // namespace alms
