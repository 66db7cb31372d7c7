#pragma once
// The two ways out of the door: the orderly end and the error report.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/big_text.h"
#include "platform/error_log.h"

namespace alms {

struct DoorFramework;

class SessionEnd {
 public:
  explicit SessionEnd(DoorFramework& fw) : fw_(fw) {}
  enum class Mode { goodbye, quiet };
  // Says goodbye (or not), writes the drop file back, closes the port, then
  // throws ProgramExit.
  [[noreturn]] void endSession(Mode mode);
  // Shows the failure, appends to LINTEL.ERR, then throws ProgramExit.
  [[noreturn]] void reportError(int errorNumber, int location);
  // True once the door has begun to end: waits then only finish what was
  // begun, briefly, and act on no more keys.
  bool ending() const { return ending_; }

  // Why the program ended early, as one line for standard error once the
  // terminal is restored (the full-screen message is gone by then); empty
  // after an orderly end. The first reason noted is kept.
  const std::string& lastWords() const { return lastWords_; }
  void noteLastWords(std::string line);

 private:
  DoorFramework& fw_;
  bool ending_ = false;
  std::string lastWords_;
};

// "almsdoor: <message> (error n, location l)" and the detail after a colon.
std::string failureLine(int errorNumber, int location, std::string_view detail = {});

}  // namespace alms
