/*
 * Turns PCBoard dates into day numbers and reshapes them between yymmdd and mm-dd-yy. The
 * substring helpers clip to the text instead of throwing, so short or blank input gives short
 * output rather than an error.
 */
#include "dropfile/day_number.h"

#include <array>

#include "common/basic_text.h"

namespace alms {

namespace {

// Two-digit years from 80 are 19yy, below it 20yy: the day number's 16 bits
// hold dates up to 2079.
constexpr int kFirstYearOf1900s = 80;

constexpr std::array<int, 12> daysBeforeMonth{0,   31,  59,  90,  120, 151,
                                              181, 212, 243, 273, 304, 334};

// BASIC's MID$: characters from `start` (from 1), clipped to the text.
std::string_view mid(std::string_view text, std::size_t start, std::size_t count) {
  // A start past the end gives empty text; substr itself clips a count that runs past the end.
  if (start < 1 || start > text.size()) return {};
  return text.substr(start - 1, count);
}

std::string_view right(std::string_view text, std::size_t count) {
  return count >= text.size() ? text : text.substr(text.size() - count);
}

}  // namespace

int32_t dayNumber(int year, int month, int day) {
  const int64_t years = static_cast<int64_t>(year) - 1900;
  const int64_t months = (month >= 1 && month <= 12) ? daysBeforeMonth[month - 1] : 0;
  // Integer division drops the quarter days: 1993-03-15 gives 93 * 36525 / 100 = 33968, plus 59
  // and 15, which is 34042.
  return static_cast<int32_t>(years * 36525 / 100 + months + day);
}

int32_t dayNumberOfYymmdd(std::string_view yymmdd) {
  const int yy = readInt16(mid(yymmdd, 1, 2));
  const int month = readInt16(mid(yymmdd, 3, 2));
  const int day = readInt16(mid(yymmdd, 5, 2));
  // No date at all ("000000", blanks) stays day 0: no expiry.
  if (yy == 0 && month == 0 && day == 0) return 0;
  // "930315" reads as 1993 and "050315" as 2005.
  return dayNumber(yy >= 0 && yy < kFirstYearOf1900s ? 2000 + yy : 1900 + yy, month, day);
}

std::string yymmddToMmDdYy(std::string_view yymmdd) {
  const std::string t = trimBlanks(yymmdd);
  std::string out(mid(t, 3, 2));
  out += '-';
  out += mid(t, 5, 2);
  out += '-';
  // "930315" becomes "03" + "-" + "15" + "-" + "93".
  out += mid(t, 1, 2);
  return out;
}

std::string mmDdYyToYymmdd(std::string_view mmDdYy) {
  // "03-15-93" gives "93", then "03", then "15".
  std::string out(right(mmDdYy, 2));
  out += mmDdYy.substr(0, 2);
  out += mid(mmDdYy, 4, 2);
  return out;
}

bool isWholeShortDate(std::string_view mmDdYy) {
  if (mmDdYy.size() != 8) return false;
  for (std::size_t i = 0; i < mmDdYy.size(); ++i) {
    const char c = mmDdYy[i];
    // Indexes 2 and 5 are the separators; every other index must be a digit.
    const bool ok = (i == 2 || i == 5) ? (c == '-' || c == '/') : (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

}  // namespace alms
