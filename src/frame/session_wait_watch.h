#pragma once
// The session's watch kept over a wait that is not a prompt: another
// process's lock on the donor file, a printer that does not take its bytes.
// The sysop's F8 ends the session as it does at a prompt; a hang-up or a
// terminating signal ends it through the carrier-loss path once the wait's
// grace has run out; and no such wait outlasts the keyboard time-out.
#include <cstdint>

#include "platform/wait_watch.h"

namespace alms {

struct DoorFramework;

class SessionWaitWatch : public WaitWatch {
 public:
  // graceMs: how long the wait may still go on after a hang-up or signal
  // (time for a pledge to be stored after all); 0 ends at once.
  SessionWaitWatch(DoorFramework& fw, int64_t graceMs);
  void pause(int64_t timeoutMs) override;

 private:
  DoorFramework& fw_;
  int64_t graceMs_;
  int64_t deadlineMs_;
  int64_t endingAtMs_ = -1;
};

}  // namespace alms
