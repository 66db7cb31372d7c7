#pragma once
// The "####,.##" and "$####,.##" money fields of reports and screens.
#include <cstdint>
#include <string>

namespace alms {

// The value rounded to cents with thousands commas, right-aligned in 8
// columns; a value too wide for them is written in full after a "%".
std::string moneyFormat(double value);
// The same field for an exact amount in whole cents.
std::string moneyFormatCents(int64_t cents);
// "$" followed by the field above.
std::string dollarFormat(double value);
std::string dollarFormatCents(int64_t cents);

}  // namespace alms
