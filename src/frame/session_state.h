#pragma once
// What the door keeps about the running session beside the drop file's
// data: its own clock, its name, the keyboard time-out it sets.
#include <cstdint>
#include <string>

namespace alms {

struct SessionState {
  int16_t doorStartMinute = 0;  // minute of the day the door started
  int16_t minutesInDoor = 0;
  int16_t keyboardTimeout = 0;  // seconds; below 60 the default of 300
  // On the status line and in the goodbye.
  std::string productName, productVersion, programId;
};

}  // namespace alms
