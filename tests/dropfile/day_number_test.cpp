/*
 * Checks the day-number arithmetic and the conversions between YYMMDD and MM-DD-YY date text. Day
 * numbers start at 1 for 1900-01-01 and add whole years of 365.25 days, truncated, plus a month
 * offset that ignores leap days. This lets dates be compared as plain integers.
 */
#include "dropfile/day_number.h"

#include <gtest/gtest.h>

namespace alms {
namespace {

TEST(DayNumber, CountsQuarterDaysPerYearWithoutLeapCorrection) {
  struct Case {
    int year, month, day;
    int32_t number;
  };
  const Case cases[] = {
      {1993, 3, 15, 34042},                         // 33968 + 59 + 15
      {1900, 1, 1, 1},       {1901, 1, 1, 366},     // 365.25 -> 365
      {1904, 3, 1, 1521},                           // 1461 + 59 + 1: February 29 is not counted
      {1999, 12, 31, 36524}, {1993, 0, 15, 33983},  // a month outside 1..12 adds no days
      {1993, 13, 15, 33983},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dayNumber(c.year, c.month, c.day), c.number)
        << c.year << "-" << c.month << "-" << c.day;
}

// Two-digit years below 80 count as 20xx, so 100 is added to them and "261231" counts 126 years.
// An all-zero, blank or empty date gives 0.
TEST(DayNumber, OfYymmdd) {
  struct Case {
    const char* yymmdd;
    int32_t day;
  } cases[] = {
      {"930315", 34042},
      {"800101", 80 * 36525 / 100 + 1},
      {"991231", 36159 + 334 + 31},
      {"261231", 126 * 36525 / 100 + 334 + 31},  // 2026, not 1926
      {"000101", 36525 + 1},
      {"790101", 179 * 36525 / 100 + 1},  // the last year below 80
      {"000000", 0},                      // no expiry
      {"      ", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(dayNumberOfYymmdd(c.yymmdd), c.day) << c.yymmdd;
}

TEST(DayNumber, YymmddToMmDdYy) {
  // The digit pairs are moved about without any check, so a short input leaves an empty field
  // between dashes: "9303" becomes "03--93".
  const std::pair<std::string, std::string> cases[] = {
      {"930315", "03-15-93"},
      {"      ", "--"},         // blank date
      {" 930315", "03-15-93"},  // trimmed first
      {"9303", "03--93"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(yymmddToMmDdYy(in), out) << '"' << in << '"';
}

TEST(DayNumber, MmDdYyToYymmdd) {
  const std::pair<std::string, std::string> cases[] = {
      {"03-15-93", "930315"},
      {"03/15/93", "930315"},
      {"--", "----"},  // the blank date read back does not survive the reshaping
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(mmDdYyToYymmdd(in), out) << '"' << in << '"';
}

TEST(DayNumber, WholeShortDate) {
  // A date is whole only with a two-digit month, day and year separated by '-' or '/'. A missing
  // digit, a letter, an extra digit or another separator fails.
  const std::pair<std::string, bool> cases[] = {
      {"03-15-93", true},  {"03/15/93", true},   {"--", false},
      {"03--93", false},   {"", false},          {"3-15-93", false},
      {"03-15-9a", false}, {"03-15-933", false}, {"03.15.93", false},
  };
  for (const auto& [date, whole] : cases)
    EXPECT_EQ(isWholeShortDate(date), whole) << '"' << date << '"';
}

}  // namespace
}  // namespace alms
