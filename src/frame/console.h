#pragma once
// The sysop's status line on rows 24-25 and the sysop's keys.
#include <cstdint>

namespace alms {

struct DoorFramework;

class Console {
 public:
  explicit Console(DoorFramework& fw) : fw_(fw) {}
  // Recomputes the session clock; draws the status line when localDisplay.
  void refreshStatus();
  void toggleHelpLine();
  // Acts on a local key code (keyCode form). Returns true when it was a
  // sysop key.
  bool handleSysopKey(uint16_t code);
  // Session clock only (minutesInDoor, minutesUsed, minutesLeftNow).
  void updateSessionClock();

 private:
  DoorFramework& fw_;
};

}  // namespace alms
