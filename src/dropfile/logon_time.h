#pragma once
// The caller's logon time as the drop files give it ("hh:mm") and as the
// session clock needs it (minutes of the day).
#include <cstdint>
#include <string>
#include <string_view>

#include "dropfile/caller_session.h"
#include "platform/clock.h"

namespace alms {

// The number in characters 1-2 × 60 + the number in characters 4-5; two
// characters each keep a garbled time from overflowing.
int16_t minuteOfHourMinute(std::string_view hourMinute);

// logonTime = the text, logonMinute from it.
void setLogonTime(CallerSession& s, std::string hourMinute);
// logonTime and logonMinute of the clock's present time.
void setLogonNow(CallerSession& s, const Clock& clock);

// The first five characters, trimmed: the "hh:mm" in front of "hh:mm:ss" or "hh:mm xx".
std::string leadingHourMinute(std::string_view text);

}  // namespace alms
