#pragma once
// The sysop's status line on rows 24-25 and the sysop's keys.
#include <cstdint>

#include "dropfile/caller_session.h"
#include "frame/session_state.h"
#include "frame/sysop_breaks.h"
#include "platform/clock.h"
#include "platform/local_console.h"

namespace alms {

class Output;
class SessionEnd;

class Console {
 public:
  // The status line sits below the caller's cursor, which it puts back.
  Console(CallerSession& session, SessionState& live, LocalConsole& local, Clock& clock,
          const Output& output, SysopBreaks& breaks, SessionEnd& ending)
      : session_(session),
        live_(live),
        local_(local),
        clock_(clock),
        output_(output),
        breaks_(breaks),
        ending_(ending) {}
  // Recomputes the session clock; draws the status line when localDisplay.
  void refreshStatus();
  void toggleHelpLine();
  bool helpLineShown() const { return helpLineShown_; }
  // Acts on a local key code (keyCode form). Returns true when it was a
  // sysop key.
  bool handleSysopKey(uint16_t code);
  // Session clock only (minutesInDoor, minutesUsed, minutesLeftNow).
  void updateSessionClock();

 private:
  void closeStatusRows();
  void changeTime(int minutes);
  void changeLevel(int step);
  void toggleSwitch(bool& on);
  void toggleExitMark(const char* mark);
  void toggleLocalDisplay();

  CallerSession& session_;
  SessionState& live_;
  LocalConsole& local_;
  Clock& clock_;
  const Output& output_;
  SysopBreaks& breaks_;
  SessionEnd& ending_;
  bool helpLineShown_ = false;
};

}  // namespace alms
