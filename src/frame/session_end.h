#pragma once
// The two ways out of the door: the orderly end and the error report.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/text_screen.h"

namespace alms {

struct DoorFramework;

class SessionEnd {
 public:
  explicit SessionEnd(DoorFramework& fw) : fw_(fw) {}
  // "Y" goodbye or "N" quiet (any case); writes the drop file back, closes
  // the port, then throws ProgramExit.
  [[noreturn]] void endSession(std::string_view mode);
  // Shows the failure, appends to LINTEL.ERR, then throws ProgramExit.
  [[noreturn]] void reportError(int errorNumber, int location);
  // True once the door has begun to end: waits then only finish what was
  // begun, briefly, and act on no more keys.
  bool ending() const { return ending_; }

 private:
  DoorFramework& fw_;
  bool ending_ = false;
};

// The error table's message; "Undefined error" for any other number.
std::string errorMessage(int errorNumber);
// "Lintel: ERROR # " + n + " in Line" + loc + " ON " + date + " AT " + time + CR LF
std::string errorLogLine(int errorNumber, int location, const LocalTime& when);
// Block letters of the 8 × 8 font into the screen cells.
void bigText(TextScreen& screen, std::string_view text, std::string_view fill, int row, int col,
             uint8_t attribute);
// The big "ERROR!" screen with a message at row 20, column 20.
void showBigError(TextScreen& screen, std::string_view message);

}  // namespace alms
