#pragma once
// Sleeping until the caller's line or the keyboard has something, or a
// deadline passes. The real one sleeps in poll(); tests advance a fake clock.
#include <cstdint>

namespace alms {

class EventWait {
 public:
  virtual ~EventWait() = default;
  // Returns when a descriptor (-1 = none) is readable or hung up, or after
  // timeoutMs (0 = just look).
  virtual void wait(int lineFd, int keyboardFd, int64_t timeoutMs) = 0;
  // The same, for output: returns when writeFd can take more (or hung up),
  // the keyboard is readable, or after timeoutMs.
  virtual void waitToWrite(int writeFd, int keyboardFd, int64_t timeoutMs) {
    (void)writeFd;
    wait(-1, keyboardFd, timeoutMs);
  }
};

class PollWait : public EventWait {
 public:
  void wait(int lineFd, int keyboardFd, int64_t timeoutMs) override;
  void waitToWrite(int writeFd, int keyboardFd, int64_t timeoutMs) override;

 private:
  void pollFor(int lineFd, short lineEvents, int keyboardFd, int64_t timeoutMs);
};

}  // namespace alms
