/*
 * Keeps the 80 × 25 cell grid with a cursor, a teletype attribute and a scrolling window. putCells
 * and setCell write cells directly and leave the cursor alone, while writeTeletype acts on CR, LF,
 * BS and BEL, moves the cursor and scrolls only rows windowTop_..windowBottom_ through lineFeed
 * and scrollWindowUp. The cursor starts at 1,1 and stays inside the screen, since moveCursor
 * clamps it and writeTeletype never moves it out, so writes at the cursor need no range check.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace alms {

namespace {

constexpr uint8_t kCr = 13, kLf = 10, kBs = 8, kBel = 7;

bool inScreen(int row, int col) {
  return row >= 1 && row <= TextScreen::kRows && col >= 1 && col <= TextScreen::kCols;
}

// Row-major index into cells_: row 2, column 1 gives 80.
int indexOf(int row, int col) { return (row - 1) * TextScreen::kCols + (col - 1); }

}  // namespace

TextScreen::TextScreen() { cells_.fill(Cell{}); }

Cell TextScreen::cell(int row, int col) const {
  return inScreen(row, col) ? cells_[indexOf(row, col)] : Cell{};
}

void TextScreen::setCell(int row, int col, Cell c) {
  if (!inScreen(row, col)) return;
  cells_[indexOf(row, col)] = c;
}

void TextScreen::putCells(int row, int col, std::string_view text, uint8_t attr) {
  if (row < 1 || row > kRows) return;
  for (unsigned char ch : text) {
    if (col > kCols) break;
    // Columns left of 1 are skipped but still counted, so text placed at column -1 shows from its
    // third character at column 1.
    if (col >= 1) cells_[indexOf(row, col)] = Cell{ch, attr};
    ++col;
  }
}

void TextScreen::moveCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 1, kRows);
  cursorCol_ = std::clamp(col, 1, kCols);
  wrapPending_ = false;
}

void TextScreen::showCursor(bool on) {
  if (cursorVisible_ == on) return;
  cursorVisible_ = on;
}

void TextScreen::setWindow(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  // Bottom is never above top: setWindow(20, 5) gives the one-row window 20..20.
  bottom = std::clamp(bottom, top, kRows);
  windowTop_ = top;
  windowBottom_ = bottom;
}

void TextScreen::lineFeed() {
  if (cursorRow_ == windowBottom_) {
    scrollWindowUp();
  } else if (cursorRow_ < kRows) {
    // Below the window (the status rows) the cursor still moves down but
    // nothing scrolls; above it, it walks down into the window.
    ++cursorRow_;
  }
}

void TextScreen::writeTeletype(uint8_t byte) {
  switch (byte) {
    case kCr:
      cursorCol_ = 1;
      wrapPending_ = false;
      break;
    case kLf:
      lineFeed();
      wrapPending_ = false;
      break;
    case kBs:
      // From the pending-wrap position one step back is column 80 itself.
      if (wrapPending_) {
        wrapPending_ = false;
      } else if (cursorCol_ > 1) {
        --cursorCol_;
      }
      break;
    case kBel:
      return;
    default:
      // The deferred wrap: after 80 bytes on row 5 the cursor stays at column 80, and only the
      // next printable byte moves to column 1 of row 6, or scrolls if row 5 is the window's
      // bottom.
      if (wrapPending_) {
        cursorCol_ = 1;
        lineFeed();
        wrapPending_ = false;
      }
      cells_[indexOf(cursorRow_, cursorCol_)] = Cell{byte, attribute_};
      if (cursorCol_ < kCols) {
        ++cursorCol_;
      } else {
        wrapPending_ = true;
      }
      break;
  }
}

void TextScreen::writeTeletype(std::string_view bytes) {
  for (unsigned char b : bytes) writeTeletype(static_cast<uint8_t>(b));
}

void TextScreen::clearRows(int top, int bottom, uint8_t attr) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kRows);
  // Bounds are clamped, and a top below bottom clears nothing.
  for (int row = top; row <= bottom; ++row) {
    std::fill_n(cells_.begin() + indexOf(row, 1), kCols, Cell{' ', attr});
  }
}

void TextScreen::clearToEndOfRow(int row, int col, uint8_t attr) {
  if (!inScreen(row, col)) return;
  // The end iterator is one past column 80 of that row.
  std::fill(cells_.begin() + indexOf(row, col), cells_.begin() + indexOf(row, kCols) + 1,
            Cell{' ', attr});
}

void TextScreen::scrollWindowUp() {
  auto first = cells_.begin() + indexOf(windowTop_, 1);
  auto last = cells_.begin() + indexOf(windowBottom_, 1);
  // Rows top+1..bottom move up one row: with the window 1..23, rows 2..23 are copied over rows
  // 1..22 and row 23 is blanked with the teletype attribute.
  std::copy(first + kCols, last + kCols, first);
  std::fill_n(last, kCols, Cell{' ', attribute_});
}

std::string TextScreen::rowText(int row) const {
  if (row < 1 || row > kRows) return {};
  std::string text(kCols, ' ');
  // CP437 bytes are copied as they are, not converted.
  for (int col = 1; col <= kCols; ++col) text[col - 1] = static_cast<char>(cell(row, col).ch);
  return text;
}

}  // namespace alms
