/*
 * Draws the converter's last screen. It first clears the screen. It then shows either the
 * completion message with the record count, or the one line from conversionProblem. In both cases
 * it ends with the prompt on the bottom row. Each message goes out through writeAt, and only the
 * prompt is written as cells.
 */
#include "util/conversion_screen.h"

#include "common/basic_text.h"

namespace alms {

namespace {

constexpr uint8_t kBlinkingLightRed = 0x8C;
constexpr uint8_t kWhite = 0x0F;
constexpr uint8_t kYellow = 0x0E;

// The cursor and attribute are set before every piece of text, so each piece starts at its own row
// and column instead of where the last write left off.
void writeAt(TextScreen& screen, int row, int col, std::string_view text, uint8_t attr) {
  screen.moveCursor(row, col);
  screen.setAttribute(attr);
  screen.writeTeletype(text);
}

// Row 25 is written in place: a line end there would scroll the screen.
void drawPressAnyKey(TextScreen& screen) {
  screen.putCells(25, 1, "Press any key to continue", kYellow);
  // The cursor is parked just past the 25-character prompt, at column 26, where the next key is
  // awaited.
  screen.moveCursor(25, 26);
}

}  // namespace

void drawConversionResult(TextScreen& screen, const Conversion& c) {
  screen.clearAll(0x07);
  if (c.outcome == Conversion::Outcome::converted) {
    writeAt(screen, 11, 19, "Conversion of DONOR.DAT file completed!\r\n", kBlinkingLightRed);
    writeAt(screen, 14, 23,
            "There Were" + numberText(static_cast<long>(c.recordCount)) + "Records Converted!",
            kWhite);
  } else {
    writeAt(screen, 11, 1, conversionProblem(c), kWhite);
  }
  drawPressAnyKey(screen);
}

void drawConversionFailure(TextScreen& screen, std::string_view message) {
  screen.clearAll(0x07);
  writeAt(screen, 11, 1, message, kWhite);
  drawPressAnyKey(screen);
}

}  // namespace alms
