#pragma once
// PCBoard's dates: the day number of USERS.SYS and the users file's yymmdd
// text, reshaped to and from the session's "mm-dd-yy".
#include <cstdint>
#include <string>
#include <string_view>

namespace alms {

// (year - 1900) * 365.25 rounded toward zero, plus the days of the months
// before `month`, plus `day`; no further leap-year correction, as PCBoard
// counts. A month outside 1..12 adds no days.
int32_t dayNumber(int year, int month, int day);

// yymmdd as a day number: yy from 80 is 19yy, below 80 20yy; non-digits
// read as 0, and a date that is all 0 (no date) gives 0.
int32_t dayNumberOfYymmdd(std::string_view yymmdd);

// "930315" -> "03-15-93"; blanks are trimmed first, so a blank date gives "--".
std::string yymmddToMmDdYy(std::string_view yymmdd);
// "03-15-93" -> "930315": the last two characters, the first two, then the
// fourth and fifth; "03/15/93" reshapes the same way.
std::string mmDdYyToYymmdd(std::string_view mmDdYy);
// Eight characters: two digits, a "-" (or "/"), two digits, the same, two
// digits. Only such a date reshapes back into the six bytes it came from.
bool isWholeShortDate(std::string_view mmDdYy);

}  // namespace alms
