#pragma once
// What a platform wait that has no descriptor to sleep on (a file lock held
// by another process, a printer that does not take its bytes) does between
// two tries: the program's own watch over its session, which may end the
// program by throwing, and a sleep that a signal or a key cuts short.
#include <cstdint>

namespace alms {

class WaitWatch {
 public:
  virtual ~WaitWatch() = default;
  // Sleeps at most timeoutMs; throws to give up the wait.
  virtual void pause(int64_t timeoutMs) = 0;
};

// A wait with a deadline of its own and no session to watch: gives up with
// Failure (device timeout) at the given location once timeoutMs have passed.
class DeadlineWatch : public WaitWatch {
 public:
  DeadlineWatch(int64_t timeoutMs, int location);
  void pause(int64_t timeoutMs) override;

 private:
  int64_t deadlineMs_;
  int location_;
};

// Milliseconds on the monotonic clock, for deadlines of platform waits.
int64_t monotonicNowMs();

}  // namespace alms
