#pragma once
// CALLINFO.BBS (type 4).
#include "dropfile/line_layout.h"

namespace alms {

const LineLayout& callInfoLayout();

}  // namespace alms
