#pragma once
// Block letters of the 8 × 8 font drawn into the screen cells, and the big
// "ERROR!" screen every program shows for a failure.
#include <cstdint>
#include <string_view>

#include "platform/text_screen.h"

namespace alms {

inline constexpr uint8_t kErrorLetterAttribute = 207;  // blinking bright white on red

void bigText(TextScreen& screen, std::string_view text, std::string_view fill, int row, int col,
             uint8_t attribute);
// The big "ERROR!" screen with a message at row 20, column 20.
void showBigError(TextScreen& screen, std::string_view message);

}  // namespace alms
