/*
 * Turns the drop files' "hh:mm" logon text into minutes of the day and keeps both forms on the
 * session, taken either from given text or from one reading of the clock.
 */
#include "dropfile/logon_time.h"

#include "common/basic_text.h"

namespace alms {

namespace {
// Unlike substr, an offset past the end gives an empty view instead of throwing, so a too-short
// time text cannot fail here.
std::string_view part(std::string_view text, std::size_t from, std::size_t count) {
  return from < text.size() ? text.substr(from, count) : std::string_view();
}
}  // namespace

// Example: "09:30" gives 9 × 60 + 30 = 570.
int16_t minuteOfHourMinute(std::string_view hourMinute) {
  const int hours = readInt16(part(hourMinute, 0, 2));
  const int minutes = readInt16(part(hourMinute, 3, 2));
  return static_cast<int16_t>(hours * 60 + minutes);
}

// The minute must be computed before the move, which leaves hourMinute in an unspecified state.
void setLogonTime(CallerSession& s, std::string hourMinute) {
  s.logonMinute = minuteOfHourMinute(hourMinute);
  s.logonTime = std::move(hourMinute);
}

void setLogonNow(CallerSession& s, const Clock& clock) {
  const LocalTime now = clock.now();
  s.logonTime = hourMinuteText(now);
  s.logonMinute = static_cast<int16_t>(minuteOfDay(now));
}

std::string leadingHourMinute(std::string_view text) { return trimBlanks(part(text, 0, 5)); }

}  // namespace alms
