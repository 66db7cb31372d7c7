#include "util/key_wait.h"

#include <algorithm>

namespace alms {

namespace {
// Bounds one sleep so that a wait without a limit still wakes now and then
// (poll's own limit is an int of milliseconds).
constexpr int64_t kLongestSleepMs = 60'000;
}  // namespace

std::optional<uint16_t> waitForKey(LocalConsole& console, EventWait& waiter, const Clock& clock,
                                   int64_t timeoutMs) {
  console.refresh();
  const int64_t deadline = clock.monotonicMs() + timeoutMs;
  for (;;) {
    if (auto key = console.readKey()) return key;
    if (console.keyboardFd() < 0) return std::nullopt;
    int64_t sleepMs = kLongestSleepMs;
    if (timeoutMs != kNoTimeLimit) {
      const int64_t left = deadline - clock.monotonicMs();
      if (left <= 0) return std::nullopt;
      sleepMs = std::min(left, kLongestSleepMs);
    }
    waiter.wait(-1, console.keyboardFd(), sleepMs);
  }
}

void discardKeys(LocalConsole& console) {
  while (console.readKey()) {
  }
}

}  // namespace alms
