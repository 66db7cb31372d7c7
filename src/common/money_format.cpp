#include "common/money_format.h"

#include <cmath>
#include <cstdio>

namespace alms {

namespace {
constexpr std::size_t fieldWidth = 8;

std::string groupThousands(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}
}  // namespace

std::string moneyFormat(double value) {
  std::string text;
  // Cents fit a long long far beyond any real amount; past that, plain
  // printf form keeps the digits honest.
  if (std::isfinite(value) && std::fabs(value) < 1e15) {
    long long cents = std::llround(value * 100.0);
    bool negative = cents < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(cents)
                                            : static_cast<unsigned long long>(cents);
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02llu", magnitude % 100);
    text = (negative ? "-" : "") + groupThousands(std::to_string(magnitude / 100)) + "." +
           fraction;
  } else {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    text = buf;
  }
  if (text.size() > fieldWidth) return "%" + text;
  return std::string(fieldWidth - text.size(), ' ') + text;
}

}  // namespace alms
