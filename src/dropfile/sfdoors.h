#pragma once
// SFDOORS.DAT (type 7).
#include "dropfile/line_layout.h"

namespace alms {

const LineLayout& sfDoorsLayout();

}  // namespace alms
