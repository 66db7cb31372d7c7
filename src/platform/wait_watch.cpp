/*
 * Measures time on the monotonic clock, so a change to the wall clock does not move a deadline.
 * DeadlineWatch fixes its deadline when it is built, and each pause either throws once that
 * deadline has passed or sleeps.
 */
#include "platform/wait_watch.h"

#include <time.h>

#include <algorithm>

#include "platform/failure.h"

namespace alms {

int64_t monotonicNowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

DeadlineWatch::DeadlineWatch(int64_t timeoutMs, int location)
    : deadlineMs_(monotonicNowMs() + timeoutMs), location_(location) {}

void DeadlineWatch::pause(int64_t timeoutMs) {
  const int64_t left = deadlineMs_ - monotonicNowMs();
  if (left <= 0) throw Failure(error::deviceTimeout, location_, "gave up waiting");
  // Sleeps the shorter of the request and the time left, held to 1..1000 ms: asking 5000 with 300
  // left sleeps 300, and asking 0 sleeps 1.
  const int64_t ms = std::clamp<int64_t>(std::min(timeoutMs, left), 1, 1000);
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  // A signal cuts the sleep short; the next try comes sooner, nothing else.
  nanosleep(&ts, nullptr);
}

}  // namespace alms
