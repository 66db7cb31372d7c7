// A key that arrives while the loop checks the carrier is read into the
// line's own buffer by that check, where poll() cannot see it. No wait may
// then sleep: the key is taken at once, not at the next deadline.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "frame/frame_fixture.h"
#include "platform/failure.h"

namespace alms {
namespace {

// A line with a kernel queue (what poll() sees) and its own buffer (what a
// look at the line has read ahead). The key reaches the kernel queue during
// the k-th carrier check, just before that check reads the queue.
class ArrivingLine : public CallerLine {
 public:
  ArrivingLine(int arriveAtCheck, std::string key)
      : arriveAt_(arriveAtCheck), key_(std::move(key)) {}
  void close() override {}
  void flushInput() override { kernel_.clear(), buffer_.clear(); }
  bool byteAvailable() override {
    if (buffer_.empty()) readAhead();
    return !buffer_.empty();
  }
  bool inputBuffered() const override { return !buffer_.empty(); }
  int readByte() override {
    if (!byteAvailable()) return -1;
    const int b = static_cast<unsigned char>(buffer_.front());
    buffer_.pop_front();
    return b;
  }
  void send(std::string_view) override {}
  bool carrierLost() override {
    if (++checks_ == arriveAt_) kernel_.insert(kernel_.end(), key_.begin(), key_.end());
    readAhead();
    return false;
  }
  void setDtr(bool) override {}
  int pollFd() const override { return -1; }
  bool kernelEmpty() const { return kernel_.empty(); }

 private:
  void readAhead() {
    buffer_.insert(buffer_.end(), kernel_.begin(), kernel_.end());
    kernel_.clear();
  }
  int arriveAt_;
  std::string key_;
  int checks_ = 0;
  std::deque<char> kernel_, buffer_;
};

// Sleeps as poll() would: the whole time-out unless the kernel queue holds a
// byte. A sleep while the line's buffer holds the key is a stall.
class PollLikeWait : public EventWait {
 public:
  PollLikeWait(FakeClock& clock, const ArrivingLine*& line) : clock_(clock), line_(line) {}
  void wait(int, int, int64_t timeoutMs) override {
    if (line_ != nullptr && !line_->kernelEmpty()) return;
    if (line_ != nullptr && line_->inputBuffered()) ++stalls;
    clock_.advanceMs(timeoutMs < 1 ? 1 : timeoutMs);
  }
  int stalls = 0;

 private:
  FakeClock& clock_;
  const ArrivingLine*& line_;
};

// The parameter: at which carrier check the key arrives.
class InputRace : public ::testing::TestWithParam<int> {};

TEST_P(InputRace, KeyArrivingDuringTheCarrierCheckIsTakenAtOnce) {
  FakeClock clock{LocalTime{1994, 12, 10, 9, 15, 2}};
  const ArrivingLine* watched = nullptr;
  PollLikeWait waiter(clock, watched);
  Environment env;
  LocalConsole local{std::make_unique<HeadlessTerminal>()};
  CallerSession session;
  session.localOnly = false;
  session.minutesLeft = session.minutesLeftNow = 60;
  DoorFramework fw{
      session, clock, waiter,
      env,     local, [](int, bool, const LineSettings&) { return std::unique_ptr<CallerLine>(); }};
  fw.live.keyboardTimeout = 180;
  fw.live.doorStartMinute = session.logonMinute = 9 * 60 + 15;
  auto line = std::make_unique<ArrivingLine>(GetParam(), "Y");
  watched = line.get();
  fw.serial.attach(std::move(line));
  fw.serial.armCarrierEvent(true);

  const Answer answer =
      fw.input.getInput({.colour = {15, 0}, .at = {1, 1}},
                        {.maxLength = 1, .timeLimit = 60, .echo = {15, 0}, .autoEnter = true});

  EXPECT_EQ(answer.text, "Y");
  EXPECT_EQ(waiter.stalls, 0);
}

// Whichever carrier check of the first passes the key lands in.
INSTANTIATE_TEST_SUITE_P(EachCheck, InputRace, ::testing::Range(1, 7));

TEST(AnsiCheckRace, ReplyArrivingDuringTheCarrierCheckEndsTheWaitAtOnce) {
  for (int at = 1; at <= 4; ++at) {
    SCOPED_TRACE(at);
    FakeClock clock{LocalTime{1994, 12, 10, 9, 15, 2}};
    const ArrivingLine* watched = nullptr;
    PollLikeWait waiter(clock, watched);
    Environment env;
    LocalConsole local{std::make_unique<HeadlessTerminal>()};
    CallerSession session;
    session.localOnly = false;
    DoorFramework fw{
        session, clock,
        waiter,  env,
        local,   [](int, bool, const LineSettings&) { return std::unique_ptr<CallerLine>(); }};
    auto line = std::make_unique<ArrivingLine>(at, "\x1b[1;1R");
    watched = line.get();
    fw.serial.attach(std::move(line));
    fw.serial.armCarrierEvent(true);
    const int64_t started = clock.monotonicMs();

    fw.input.detectAnsi();

    EXPECT_TRUE(session.ansiMode);
    EXPECT_EQ(waiter.stalls, 0);
    EXPECT_LT(clock.monotonicMs() - started, 2000);
  }
}

}  // namespace
}  // namespace alms
