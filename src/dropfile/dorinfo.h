#pragma once
// DORINFOx.DEF (type 6); x, the node, is in the file name.
#include <cstdint>
#include <string_view>

#include "dropfile/line_layout.h"

namespace alms {

const LineLayout& dorInfoLayout();

// The 8th of the path's last 12 characters: C:\WC\DORINFO3.DEF gives 3; a
// name without a digit there gives node 1.
int16_t dorInfoNode(std::string_view dropFilePath);

}  // namespace alms
