#pragma once
// How drawBox frames, fills and shades a box.
#include <cstdint>
#include <optional>

#include "frame/text_style.h"

namespace alms {

struct BoxStyle {
  // 1 single, 2 double, 3 double sides, 4 double top and bottom; any other
  // frames the box in blanks.
  int frame = 1;
  Colour border{14, 0};
  // Without a fill colour the inside is left as it is.
  std::optional<Colour> fill = std::nullopt;
  uint8_t fillChar = ' ';
  bool shadow = false;
  Colour title{11, 0};
};

}  // namespace alms
