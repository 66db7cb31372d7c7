/*
 * Draws text as 8 × 8 block letters, one screen cell per set glyph bit. showBigError builds the
 * full-screen failure message from these letters.
 */
#include "platform/big_text.h"

#include <cstddef>

#include "platform/font8x8.h"

namespace alms {

void bigText(TextScreen& screen, std::string_view text, std::string_view fill, int row, int col,
             uint8_t attribute) {
  const uint8_t ink = fill.empty() ? 219 : static_cast<uint8_t>(fill[0]);
  for (int pixelRow = 0; pixelRow < 8; ++pixelRow) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const uint8_t bits =
          glyph8x8(static_cast<uint8_t>(text[i]))[static_cast<std::size_t>(pixelRow)];
      for (int bit = 0; bit < 8; ++bit) {
        // Bit 7 is the leftmost pixel. For example, "ERROR!" at column 20 spans columns 20-67 and
        // rows 8-15.
        if ((bits & (0x80 >> bit)) != 0)
          screen.setCell(row + pixelRow, col + 8 * static_cast<int>(i) + bit, Cell{ink, attribute});
      }
    }
  }
}

void showBigError(TextScreen& screen, std::string_view message) {
  screen.clearAll(0x07);
  bigText(screen, "ERROR!", "#", 8, 20, kErrorLetterAttribute);
  screen.putCells(20, 20, message, 0x0F);
  screen.moveCursor(21, 1);
}

}  // namespace alms
