/*
 * Reads the decimal number at the start of byte text, rounds it half to even into a 16- or 32-bit
 * integer, trims blanks and compares text byte by byte. readDecimal finds the sign, mantissa and
 * exponent by hand and passes only that span to std::from_chars, applying the sign itself.
 * readInt16 and readInt32 chain readDecimal into toInt, whose range check throws
 * Failure(error::overflow).
 */
#include "common/basic_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/failure.h"

namespace alms {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the run of digits starting at pos.
std::size_t digitRun(std::string_view text, std::size_t pos) {
  std::size_t n = 0;
  while (pos + n < text.size() && isDigit(text[pos + n])) ++n;
  return n;
}

// Rounds to the nearest whole number, a half going to the even neighbour,
// without depending on the floating-point rounding mode.
double roundHalfEven(double value) {
  // Example: 2.5 gives floor 2, even, so 2; 3.5 gives 4; -2.5 gives floor -3, whose fmod is -1, so
  // -2.
  double down = std::floor(value);
  double diff = value - down;
  if (diff < 0.5) return down;
  if (diff > 0.5) return down + 1;
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

template <typename Int>
Int toInt(double value) {
  // NaN compares false with both bounds, so without this test it would pass the range check and
  // reach the cast.
  if (std::isnan(value)) throw Failure(error::overflow);
  double r = roundHalfEven(value);
  // The check comes after rounding: for int16_t, 32767.4 gives 32767 and passes, while 32767.5
  // rounds to the even 32768 and throws. Infinity also fails here.
  if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
      r > static_cast<double>(std::numeric_limits<Int>::max())) {
    throw Failure(error::overflow);
  }
  return static_cast<Int>(r);
}

}  // namespace

double readDecimal(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  // from_chars does not accept a leading '+', so the sign is taken off here and applied to the
  // result at the end.
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  std::size_t mantissa = pos;
  std::size_t intDigits = digitRun(text, pos);
  pos += intDigits;
  std::size_t fracDigits = 0;
  if (pos < text.size() && text[pos] == '.') {
    fracDigits = digitRun(text, pos + 1);
    pos += 1 + fracDigits;
  }
  // No digit on either side of the point ("", "-", ".", "abc") reads as 0.
  if (intDigits + fracDigits == 0) return 0;
  std::size_t end = pos;
  bool negativeExponent = false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t e = pos + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
      negativeExponent = text[e] == '-';
      ++e;
    }
    std::size_t expDigits = digitRun(text, e);
    // An 'e' with no digits after it stays outside the span: "12e" reads as 12 and "1.5e+" as 1.5.
    if (expDigits > 0) end = e + expDigits;
  }
  // from_chars ignores the locale, which a curses program may have set.
  double value = 0;
  auto [ptr, ec] =
      std::from_chars(text.data() + mantissa, text.data() + end, value, std::chars_format::general);
  (void)ptr;
  // Example: "1e999" gives infinity and "1e-999" gives 0, before the sign is applied.
  if (ec == std::errc::result_out_of_range) {
    value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

int16_t toInt16(double value) { return toInt<int16_t>(value); }
int32_t toInt32(double value) { return toInt<int32_t>(value); }
int16_t readInt16(std::string_view text) { return toInt16(readDecimal(text)); }
int32_t readInt32(std::string_view text) { return toInt32(readDecimal(text)); }

std::string trimLeftBlanks(std::string_view text) {
  // Text of blanks only, or empty text, gives an empty string.
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string trimRightBlanks(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string trimBlanks(std::string_view text) { return trimLeftBlanks(trimRightBlanks(text)); }

// Bytes 128 and up sort after ASCII because they are compared unsigned; "ab" against "abc" gives
// -1.
int compareBytes(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int16_t clampToInt16(int64_t value) {
  // Example: 40000 gives 32767 and -40000 gives -32768.
  return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace alms
