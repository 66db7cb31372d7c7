#pragma once
// The session's watch kept over a wait that is not a prompt: another
// process's lock on the donor file, a printer that does not take its bytes.
// The sysop's F8 ends the session as it does at a prompt; a hang-up or a
// terminating signal ends it through the carrier-loss path once the wait's
// grace has run out; and no such wait outlasts the keyboard time-out.
#include <cstdint>

#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/local_console.h"
#include "platform/wait_watch.h"

namespace alms {

class CarrierLoss;
class Console;
class SessionEnd;

// Where the watch looks: the sysop's keys, the caller's line, the session's
// ways out.
struct WatchedSession {
  Console& console;
  CarrierLoss& carrier;
  SessionEnd& ending;
  int32_t keyboardTimeout;  // seconds; below 60 the default
};

class SessionWaitWatch : public WaitWatch {
 public:
  // graceMs: how long the wait may still go on after a hang-up or signal
  // (time for a pledge to be stored after all); 0 ends at once.
  SessionWaitWatch(WatchedSession session, LocalConsole& local, Clock& clock, EventWait& waiter,
                   int64_t graceMs);
  void pause(int64_t timeoutMs) override;

 private:
  WatchedSession session_;
  LocalConsole& local_;
  Clock& clock_;
  EventWait& waiter_;
  int64_t graceMs_;
  int64_t deadlineMs_;
  int64_t endingAtMs_ = -1;
};

}  // namespace alms
