/*
 * Turns a TextScreen into one fixed-size frame and back, and a key code into two bytes and back.
 * Decoding checks only the frame's size and leading mark, then overwrites the screen's cells and
 * cursor from the frame.
 */
#include "platform/console_wire.h"

namespace alms {

std::string encodeScreenFrame(const TextScreen& screen) {
  std::string frame;
  frame.reserve(kScreenFrameSize);
  frame += kScreenFrameMark;
  frame += static_cast<char>(screen.cursorRow());
  frame += static_cast<char>(screen.cursorCol());
  frame += static_cast<char>(screen.cursorVisible() ? 1 : 0);
  for (const Cell& c : screen.cells()) {
    frame += static_cast<char>(c.ch);
    frame += static_cast<char>(c.attr);
  }
  return frame;
}

bool decodeScreenFrame(std::string_view frame, TextScreen& screen) {
  if (frame.size() != kScreenFrameSize || frame[0] != kScreenFrameMark) return false;
  TextScreen::Cells cells{};
  for (size_t i = 0; i < cells.size(); ++i) {
    // Cells start after the four header bytes, two bytes each: cell 0 at bytes 4 and 5, cell 1 at
    // 6 and 7.
    cells[i].ch = static_cast<uint8_t>(frame[4 + 2 * i]);
    cells[i].attr = static_cast<uint8_t>(frame[5 + 2 * i]);
  }
  screen.restoreCells(cells);
  screen.moveCursor(static_cast<uint8_t>(frame[1]), static_cast<uint8_t>(frame[2]));
  screen.showCursor(frame[3] != 0);
  return true;
}

std::string encodeKeyMessage(uint16_t code) {
  // Low byte first: code 0x011D becomes bytes 0x1D then 0x01.
  return {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
}

uint16_t decodeKeyMessage(std::string_view twoBytes) {
  return static_cast<uint16_t>(static_cast<uint8_t>(twoBytes[0]) |
                               (static_cast<uint8_t>(twoBytes[1]) << 8));
}

}  // namespace alms
