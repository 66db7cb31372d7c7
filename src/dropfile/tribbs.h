#pragma once
// TRIBBS.SYS (type 10): lines are read as written, trimmed only where a row says.
#include "dropfile/line_layout.h"

namespace alms {

const LineLayout& triBbsLayout();

}  // namespace alms
