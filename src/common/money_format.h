#pragma once
// The "####,.##" money field of reports and screens.
#include <string>

namespace alms {

// The value rounded to cents with thousands commas, right-aligned in 8
// columns; a value too wide for them is written in full after a "%".
std::string moneyFormat(double value);

}  // namespace alms
