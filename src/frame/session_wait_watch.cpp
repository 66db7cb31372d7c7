#include "frame/session_wait_watch.h"

#include <algorithm>

#include "frame/framework.h"
#include "platform/caller_line.h"
#include "platform/keys.h"

namespace alms {

namespace {
// The keyboard time-out of a session that sets none.
constexpr int32_t kDefaultTimeoutSeconds = 300;
}  // namespace

SessionWaitWatch::SessionWaitWatch(DoorFramework& fw, int64_t graceMs)
    : fw_(fw), graceMs_(graceMs) {
  const int32_t timeout =
      fw.live.keyboardTimeout < 60 ? kDefaultTimeoutSeconds : fw.live.keyboardTimeout;
  deadlineMs_ = fw.clock.monotonicMs() + 1000 * static_cast<int64_t>(timeout);
}

void SessionWaitWatch::pause(int64_t timeoutMs) {
  // Only F8 means anything here; other keys wait for no one and are dropped.
  while (const std::optional<uint16_t> key = fw_.local.readKey()) {
    if (*key == key::f8) fw_.console.handleSysopKey(*key);
  }
  const int64_t now = fw_.clock.monotonicMs();
  const bool lost = hangupSeen() || (!fw_.session.localOnly && fw_.serial.carrierLost());
  if (lost && endingAtMs_ < 0) endingAtMs_ = now + graceMs_;
  if (endingAtMs_ >= 0 && now >= endingAtMs_) fw_.input.handleCarrierLoss();
  if (now >= deadlineMs_) fw_.ending.endSession(SessionEnd::Mode::goodbye);

  int64_t ms = std::min(timeoutMs, deadlineMs_ - now);
  if (endingAtMs_ >= 0) ms = std::min(ms, endingAtMs_ - now);
  fw_.waiter.wait(-1, fw_.local.keyboardFd(), std::max<int64_t>(ms, 1));
}

}  // namespace alms
