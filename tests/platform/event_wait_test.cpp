#include "platform/event_wait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <limits>

namespace alms {
namespace {

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  int readEnd() const { return fds_[0]; }
  void put(char c) { EXPECT_EQ(write(fds_[1], &c, 1), 1); }
  void hangUp() {
    close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

// Each wait below would block for a day if the descriptor did not wake it.
constexpr int64_t day = 86'400'000;

TEST(PollWait, WakesOnReadableLineOrKeyboard) {
  PollWait waiter;
  Pipe line, keyboard;
  line.put('a');
  waiter.wait(line.readEnd(), -1, day);
  waiter.wait(keyboard.readEnd(), line.readEnd(), day);
  keyboard.put('k');
  waiter.wait(-1, keyboard.readEnd(), std::numeric_limits<int64_t>::max());
}

TEST(PollWait, WakesOnHangUp) {
  PollWait waiter;
  Pipe line;
  line.hangUp();
  waiter.wait(line.readEnd(), -1, day);
}

TEST(PollWait, ZeroOrNegativeTimeoutJustLooks) {
  PollWait waiter;
  Pipe idle;
  waiter.wait(idle.readEnd(), -1, 0);
  waiter.wait(-1, -1, -5);
}

}  // namespace
}  // namespace alms
