/*
 * Builds the 8-column money field. An amount in whole cents becomes dollars with a comma every
 * three digits, a point and two cents digits, then is right-aligned. Doubles that are not finite
 * or reach 1e15 are printed with "%.2f" instead.
 */
#include "common/money_format.h"

#include <cmath>
#include <cstdio>

namespace alms {

namespace {
constexpr std::size_t fieldWidth = 8;

std::string groupThousands(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: "1234567" gives
    // "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string fitField(const std::string& text) {
  // Example: 12345.67 is "12,345.67", nine bytes, so it becomes "%12,345.67".
  if (text.size() > fieldWidth) return "%" + text;
  return std::string(fieldWidth - text.size(), ' ') + text;
}

std::string centsText(int64_t cents) {
  const bool negative = cents < 0;
  const uint64_t magnitude =
      negative ? 0ULL - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  char fraction[4];
  std::snprintf(fraction, sizeof fraction, "%02llu",
                static_cast<unsigned long long>(magnitude % 100));
  return (negative ? "-" : "") + groupThousands(std::to_string(magnitude / 100)) + "." + fraction;
}
}  // namespace

std::string moneyFormatCents(int64_t cents) { return fitField(centsText(cents)); }

std::string moneyFormat(double value) {
  // Cents fit an int64_t far beyond any real amount; past that, plain
  // printf form keeps the digits honest.
  if (std::isfinite(value) && std::fabs(value) < 1e15) {
    // Example: 1234.5 gives 123450 cents, "1,234.50", which fills all 8 columns.
    return moneyFormatCents(std::llround(value * 100.0));
  }
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  return fitField(buf);
}

std::string dollarFormat(double value) { return "$" + moneyFormat(value); }

std::string dollarFormatCents(int64_t cents) { return "$" + moneyFormatCents(cents); }

}  // namespace alms
