#pragma once
// Our own 8 × 8 block-letter font for codes 32-126 (bit 7 is the leftmost
// pixel). Codes outside that range are blank.
#include <array>
#include <cstdint>

namespace alms {

const std::array<uint8_t, 8>& glyph8x8(uint8_t code);

}  // namespace alms
