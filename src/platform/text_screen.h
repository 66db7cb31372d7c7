#pragma once
// The sysop's 80 × 25 text screen as cells: a CP437 character and a PC
// attribute (fg + 16 × bg + 128 blink) each. Everything local is drawn here.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace alms {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  using Cells = std::array<Cell, kRows * kCols>;

  TextScreen();

  // Rows and columns are 1-based; out-of-range positions are ignored.
  Cell cell(int row, int col) const;
  void setCell(int row, int col, Cell c);
  // Writes text straight into cells from (row, col) on, no wrap, no scroll.
  void putCells(int row, int col, std::string_view text, uint8_t attr);

  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void moveCursor(int row, int col);  // clamped to the screen
  bool cursorVisible() const { return cursorVisible_; }
  void showCursor(bool on);

  // The teletype attribute used by writeTeletype.
  uint8_t attribute() const { return attribute_; }
  void setAttribute(uint8_t attr) { attribute_ = attr; }

  // The scrolling window: rows top..bottom (1-23 normally, 1-25 widened).
  void setWindow(int top, int bottom);
  int windowTop() const { return windowTop_; }
  int windowBottom() const { return windowBottom_; }

  // Teletype output at the cursor: CR, LF (scrolls the window at its
  // bottom), BS (moves back, no erase), BEL (ignored), printable bytes with
  // wrap at column 80. A byte written in column 80 leaves the cursor there
  // with a wrap pending, so a line of exactly 80 followed by CR LF does not
  // leave an empty row behind; any cursor move cancels the pending wrap.
  void writeTeletype(uint8_t byte);
  void writeTeletype(std::string_view bytes);

  // Blanks rows top..bottom with the attribute.
  void clearRows(int top, int bottom, uint8_t attr);
  void clearAll(uint8_t attr) { clearRows(1, kRows, attr); }
  // Blanks from (row, col) to the end of that row.
  void clearToEndOfRow(int row, int col, uint8_t attr);
  void scrollWindowUp();

  const Cells& cells() const { return cells_; }
  void restoreCells(const Cells& saved) { cells_ = saved; }

  // Row text (characters only) for tests and logs.
  std::string rowText(int row) const;

 private:
  Cells cells_;
  int cursorRow_ = 1, cursorCol_ = 1;
  bool cursorVisible_ = true;
  uint8_t attribute_ = 0x07;
  int windowTop_ = 1, windowBottom_ = 23;
  bool wrapPending_ = false;

  void lineFeed();
};

}  // namespace alms
