#include "platform/event_wait.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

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

// Each wait below would block for a day if the descriptor did not wake it;
// a wait that took longer than this did not return for the descriptor.
constexpr int64_t day = 86'400'000;
constexpr auto woken = std::chrono::seconds(30);

template <typename Wait>
std::chrono::steady_clock::duration timed(Wait wait) {
  const auto start = std::chrono::steady_clock::now();
  wait();
  return std::chrono::steady_clock::now() - start;
}

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

TEST(PollWait, WakesOnReadableLineOrKeyboard) {
  PollWait waiter;
  Pipe line, keyboard;
  line.put('a');
  EXPECT_LT(timed([&] { waiter.wait(line.readEnd(), -1, day); }), woken);
  EXPECT_LT(timed([&] { waiter.wait(keyboard.readEnd(), line.readEnd(), day); }), woken);
  keyboard.put('k');
  EXPECT_LT(
      timed([&] { waiter.wait(-1, keyboard.readEnd(), std::numeric_limits<int64_t>::max()); }),
      woken);
  // Waiting takes nothing: the bytes are still there for the reader.
  EXPECT_TRUE(readable(line.readEnd()));
  EXPECT_TRUE(readable(keyboard.readEnd()));
}

TEST(PollWait, WakesOnHangUp) {
  PollWait waiter;
  Pipe line;
  line.hangUp();
  EXPECT_LT(timed([&] { waiter.wait(line.readEnd(), -1, day); }), woken);
  char c;
  EXPECT_EQ(read(line.readEnd(), &c, 1), 0);  // end of file: the hang-up the caller sees
}

TEST(PollWait, ZeroOrNegativeTimeoutJustLooks) {
  PollWait waiter;
  Pipe idle;
  EXPECT_LT(timed([&] { waiter.wait(idle.readEnd(), -1, 0); }), woken);
  EXPECT_LT(timed([&] { waiter.wait(-1, -1, -5); }), woken);
  EXPECT_FALSE(readable(idle.readEnd()));
}

}  // namespace
}  // namespace alms
