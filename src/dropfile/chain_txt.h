#pragma once
// CHAIN.TXT (type 5): read only, never written back.
#include "dropfile/line_layout.h"

namespace alms {

const LineLayout& chainTxtLayout();

}  // namespace alms
