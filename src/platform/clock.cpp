/*
 * Implements the clock interface twice, once on the system clock and once as a fake for tests, and
 * adds text forms of a LocalTime and the PC-tick delay. SystemClock reads time() and localtime_r
 * and reuses the broken-down time while the second is unchanged. FakeClock keeps local time as
 * milliseconds since 1970 and converts both ways by calendar arithmetic alone, so its result never
 * depends on the host's time zone. Its sleepMs and advanceMs move that time and its monotonic
 * count together.
 */
#include "platform/clock.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/failure.h"

namespace alms {

namespace {

constexpr int64_t msPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil), so the fake clock needs no time zone.
int64_t daysFromCivil(int64_t y, int m, int d) {
  // Counts the year from March, so January and February belong to the year before and the leap day
  // falls at the year's end.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil: day 0 gives 1970-01-01 and day -1 gives 1969-12-31.
void civilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Rounds toward minus infinity where plain division truncates. floorDiv(-1, 86'400'000) is 0 - 1 =
// -1, so a moment just before 1970 falls on the day before.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::string twoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string fourDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", v);
  return buf;
}

}  // namespace

LocalTime SystemClock::now() const {
  const std::time_t t = std::time(nullptr);
  // When the second matches the one last converted, the cached value is returned, so localtime_r
  // runs at most once a second.
  if (static_cast<int64_t>(t) == cachedSecond_) return cached_;
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) throwErrno(0, "localtime");
  cached_ = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  cachedSecond_ = static_cast<int64_t>(t);
  return cached_;
}

int64_t SystemClock::monotonicMs() const {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// A signal does not cut the wait short: waits that must wake on one sleep
// in EventWait instead.
void SystemClock::sleepMs(int64_t ms) {
  if (ms <= 0) return;
  // 1500 ms splits into 1 s and 500'000'000 ns.
  timespec want{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1'000'000)};
  // After an interrupt, nanosleep writes the time still owed to left, and that is slept again, so
  // signals do not shorten the wait.
  timespec left{};
  while (nanosleep(&want, &left) != 0 && errno == EINTR) want = left;
}

FakeClock::FakeClock(LocalTime start) : epochMs_(0) { set(start); }

LocalTime FakeClock::now() const {
  // An epochMs_ of -1000 gives days -1 and msOfDay 86'399'000, which is 23:59:59 on 1969-12-31.
  int64_t days = floorDiv(epochMs_, msPerDay);
  int64_t msOfDay = epochMs_ - days * msPerDay;
  LocalTime t;
  civilFromDays(days, t.year, t.month, t.day);
  int64_t sec = msOfDay / 1000;
  t.hour = static_cast<int>(sec / 3600);
  t.minute = static_cast<int>(sec / 60 % 60);
  t.second = static_cast<int>(sec % 60);
  return t;
}

void FakeClock::advanceMs(int64_t ms) {
  epochMs_ += ms;
  monoMs_ += ms;
}

void FakeClock::set(LocalTime t) {
  // Only the calendar time moves, so setting the date never shifts deadlines taken from
  // monotonicMs.
  epochMs_ = daysFromCivil(t.year, t.month, t.day) * msPerDay +
             (static_cast<int64_t>(t.hour) * 3600 + t.minute * 60 + t.second) * 1000;
}

int32_t secondsOfDay(const LocalTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }
int minuteOfDay(const LocalTime& t) { return t.hour * 60 + t.minute; }

std::string dateText(const LocalTime& t) {
  return twoDigits(t.month) + "-" + twoDigits(t.day) + "-" + fourDigits(t.year);
}

std::string timeText(const LocalTime& t) {
  return twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

std::string hourMinuteText(const LocalTime& t) {
  return twoDigits(t.hour) + ":" + twoDigits(t.minute);
}

std::string shortDateDigits(const LocalTime& t) {
  // 1994 gives "94", and 2005 gives "05" through the zero padding.
  return twoDigits(t.month) + twoDigits(t.day) + twoDigits(t.year % 100);
}

std::string shortDateText(const LocalTime& t) {
  return twoDigits(t.month) + "-" + twoDigits(t.day) + "-" + twoDigits(t.year % 100);
}

// The PC timer ticks 18.2065 times a second; a "second" here is 18 ticks.
int64_t delaySecondsMs(int n) {
  if (n <= 0) return 0;
  // One "second" is 18'000 / 18.2065 ≈ 988.66 ms, rounded to 989. Five give 4943.
  return std::llround(n * 18 * 1000.0 / 18.2065);
}

void delaySeconds(Clock& clock, int n) { clock.sleepMs(delaySecondsMs(n)); }

}  // namespace alms
