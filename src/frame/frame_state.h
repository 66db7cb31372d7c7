#pragma once
// The framework's output and input state: one instance for the whole run.
#include <cstdint>
#include <string>

namespace alms {

struct FrameState {
  // Output (caller's screen area rows 1-23, columns 1-80)
  int16_t cursorRow = 1, cursorCol = 1;
  // Input
  int32_t lastKeyTime = 0;  // seconds of the day
  uint16_t lastKeyCode = 0;
  // Console
  bool chatActive = false;
  bool helpLineShown = false;
};

}  // namespace alms
