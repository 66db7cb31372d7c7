#pragma once
// Local time and waiting, behind an interface so tests run on a fake clock.
#include <cstdint>
#include <string>

namespace alms {

struct LocalTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const LocalTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
  // Milliseconds of a monotonic clock, for deadlines of waits.
  virtual int64_t monotonicMs() const = 0;
  // Waits the given time; a fake clock advances itself instead.
  virtual void sleepMs(int64_t ms) = 0;
};

class SystemClock : public Clock {
 public:
  LocalTime now() const override;
  int64_t monotonicMs() const override;
  void sleepMs(int64_t ms) override;

 private:
  // The input loop asks for the time several times a pass; the local time
  // of a second is worked out once.
  mutable int64_t cachedSecond_ = -1;
  mutable LocalTime cached_;
};

// A clock that only moves when told to (or when slept on).
class FakeClock : public Clock {
 public:
  explicit FakeClock(LocalTime start = {1994, 12, 10, 9, 15, 2});
  LocalTime now() const override;
  int64_t monotonicMs() const override { return monoMs_; }
  void sleepMs(int64_t ms) override { advanceMs(ms); }
  void advanceMs(int64_t ms);
  void set(LocalTime t);

 private:
  int64_t epochMs_;  // local time as milliseconds since 1970-01-01 00:00
  int64_t monoMs_ = 0;
};

int32_t secondsOfDay(const LocalTime& t);         // hh*3600 + mm*60 + ss
int minuteOfDay(const LocalTime& t);              // hh*60 + mm
std::string dateText(const LocalTime& t);         // "mm-dd-yyyy"
std::string timeText(const LocalTime& t);         // "hh:mm:ss"
std::string hourMinuteText(const LocalTime& t);   // "hh:mm"
std::string shortDateDigits(const LocalTime& t);  // "mmddyy"
std::string shortDateText(const LocalTime& t);    // "mm-dd-yy"
// n × 18 ticks of 1/18.2 s, as the PC timer counts seconds.
int64_t delaySecondsMs(int n);
void delaySeconds(Clock& clock, int n);

}  // namespace alms
