/*
 * Runs one slice of a wait that is not a prompt. It drains the sysop's keys, starts a grace period
 * at the first carrier loss, and ends the session once that grace or the keyboard deadline has
 * passed. Otherwise it sleeps on the keyboard until the nearest of these.
 */
#include "frame/session_wait_watch.h"

#include <algorithm>

#include "frame/carrier_loss.h"
#include "frame/console.h"
#include "frame/session_end.h"
#include "platform/keys.h"

namespace alms {

namespace {
// The keyboard time-out of a session that sets none.
constexpr int32_t kDefaultTimeoutSeconds = 300;
}  // namespace

SessionWaitWatch::SessionWaitWatch(WatchedSession session, LocalConsole& local, Clock& clock,
                                   EventWait& waiter, int64_t graceMs)
    : session_(session), local_(local), clock_(clock), waiter_(waiter), graceMs_(graceMs) {
  // A time-out of 45 seconds, or none, becomes 300. The deadline is fixed once here, so every
  // pause of this watch shares it.
  const int32_t timeout =
      session.keyboardTimeout < 60 ? kDefaultTimeoutSeconds : session.keyboardTimeout;
  deadlineMs_ = clock.monotonicMs() + 1000 * static_cast<int64_t>(timeout);
}

void SessionWaitWatch::pause(int64_t timeoutMs) {
  // Only F8 means anything here; other keys wait for no one and are dropped.
  while (const std::optional<uint16_t> key = local_.readKey()) {
    if (*key == key::f8) session_.console.handleSysopKey(*key);
  }
  const int64_t now = clock_.monotonicMs();
  const bool lost = session_.carrier.seen();
  // This is set only once, so later pauses keep the first hang-up's grace instead of pushing the
  // end back.
  if (lost && endingAtMs_ < 0) endingAtMs_ = now + graceMs_;
  if (endingAtMs_ >= 0 && now >= endingAtMs_) session_.carrier.endSession();
  if (now >= deadlineMs_) session_.ending.endSession(SessionEnd::Mode::goodbye);

  int64_t ms = std::min(timeoutMs, deadlineMs_ - now);
  if (endingAtMs_ >= 0) ms = std::min(ms, endingAtMs_ - now);
  // The wait is at least 1 ms, so a zero or negative timeoutMs is never passed on.
  waiter_.wait(-1, local_.keyboardFd(), std::max<int64_t>(ms, 1));
}

}  // namespace alms
