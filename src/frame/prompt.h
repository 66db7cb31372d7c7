#pragma once
// A prompt and the rules of the answer typed after it.
#include <cstdint>
#include <string_view>

#include "frame/screen_position.h"
#include "frame/text_style.h"

namespace alms {

// Written with its colour codes read; an empty text only places the cursor.
struct Prompt {
  std::string_view text = {};
  Colour colour{11, 0};
  Position at = {};
};

struct AnswerRules {
  int maxLength = 0;       // 0: no limit
  int32_t timeLimit = 0;   // seconds; 0: none
  Colour echo{10, 0};      // the colour the typing is echoed in
  bool autoEnter = false;  // the answer ends by itself at maxLength
  bool echoed = true;      // false: the typing is not shown
  bool lineEnd = true;     // a line end after the answer
  bool operator==(const AnswerRules&) const = default;
};

}  // namespace alms
