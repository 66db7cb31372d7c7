#pragma once
// What a node's console socket carries. The door sends whole screens, each
// a fixed-size frame, so a watcher that missed some simply takes the next;
// a watcher sends the sysop's keys as PC key codes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace alms {

// A frame: the mark, the cursor's row, column and visibility, then every
// cell's character and attribute, row by row.
inline constexpr char kScreenFrameMark = 'S';
inline constexpr size_t kScreenFrameSize = 4 + 2 * TextScreen::kRows * TextScreen::kCols;

std::string encodeScreenFrame(const TextScreen& screen);
// Fills screen from one whole frame; false (screen untouched) when the bytes
// are not a frame.
bool decodeScreenFrame(std::string_view frame, TextScreen& screen);

// A key is two bytes, low byte first.
inline constexpr size_t kKeyMessageSize = 2;
std::string encodeKeyMessage(uint16_t code);
uint16_t decodeKeyMessage(std::string_view twoBytes);

}  // namespace alms
