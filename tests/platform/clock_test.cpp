/*
 * Checks FakeClock's calendar arithmetic and its separate monotonic count, the date and time text
 * forms, the delay conversion, and that SystemClock gives a sane time and a monotonic count that
 * moves.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace alms {
namespace {

TEST(FakeClock, AdvanceCrossesMidnightMonthAndYear) {
  // now() shows whole seconds: 23:59:58 plus 2.5 s reads as 00:00:00 of the next year. 1996 is a
  // leap year, so February 28 runs into the 29th; 2100 is not, so it runs into March 1.
  FakeClock clock({1994, 12, 31, 23, 59, 58});
  clock.advanceMs(2500);
  EXPECT_EQ(clock.now(), (LocalTime{1995, 1, 1, 0, 0, 0}));
  clock.set({1996, 2, 28, 23, 0, 0});
  clock.advanceMs(3'600'000);
  EXPECT_EQ(clock.now(), (LocalTime{1996, 2, 29, 0, 0, 0}));
  clock.advanceMs(86'400'000);
  EXPECT_EQ(clock.now(), (LocalTime{1996, 3, 1, 0, 0, 0}));
  clock.set({2100, 2, 28, 12, 0, 0});
  clock.advanceMs(86'400'000);
  EXPECT_EQ(clock.now(), (LocalTime{2100, 3, 1, 12, 0, 0}));
}

// set moves only the wall time; the monotonic count stays at 1500, and a negative advanceMs steps
// now() back one second.
TEST(FakeClock, SleepMovesBothClocksAndSetKeepsMonotonic) {
  FakeClock clock;
  EXPECT_EQ(clock.now(), (LocalTime{1994, 12, 10, 9, 15, 2}));
  clock.sleepMs(1500);
  EXPECT_EQ(clock.monotonicMs(), 1500);
  EXPECT_EQ(clock.now().second, 3);
  clock.set({1994, 12, 10, 8, 0, 0});  // the wall clock may go back
  EXPECT_EQ(clock.monotonicMs(), 1500);
  clock.advanceMs(-1000);
  EXPECT_EQ(clock.now(), (LocalTime{1994, 12, 10, 7, 59, 59}));
}

TEST(ClockTexts, Forms) {
  LocalTime t{1994, 3, 5, 7, 8, 9};
  // Dates are month first; shortDateDigits packs month, day and two-digit year, and 13:45 is 13 *
  // 60 + 45 = 825 minutes into the day.
  EXPECT_EQ(dateText(t), "03-05-1994");
  EXPECT_EQ(timeText(t), "07:08:09");
  EXPECT_EQ(hourMinuteText(t), "07:08");
  EXPECT_EQ(shortDateDigits(t), "030594");
  EXPECT_EQ(shortDateText(t), "03-05-94");
  EXPECT_EQ(shortDateDigits({2005, 12, 31, 0, 0, 0}), "123105");
  EXPECT_EQ(secondsOfDay({1994, 1, 1, 23, 59, 59}), 86399);
  EXPECT_EQ(minuteOfDay({1994, 1, 1, 13, 45, 10}), 825);
}

TEST(DelaySeconds, TimerTicks) {
  // Zero or negative seconds give no delay; positive counts give a little under that many thousand
  // milliseconds, and delaySeconds sleeps the fake clock by 1977 ms for 2.
  EXPECT_EQ(delaySecondsMs(0), 0);
  EXPECT_EQ(delaySecondsMs(-3), 0);
  EXPECT_EQ(delaySecondsMs(1), 989);
  EXPECT_EQ(delaySecondsMs(4), 3955);
  FakeClock clock;
  delaySeconds(clock, 2);
  EXPECT_EQ(clock.monotonicMs(), 1977);
}

TEST(SystemClock, GivesAPlausibleTime) {
  SystemClock clock;
  LocalTime t = clock.now();
  EXPECT_GE(t.year, 2020);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  int64_t before = clock.monotonicMs();
  clock.sleepMs(1);
  EXPECT_GE(clock.monotonicMs(), before + 1);
}

}  // namespace
}  // namespace alms
