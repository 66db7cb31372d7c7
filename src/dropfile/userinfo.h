#pragma once
// USERINFO.DAT (type 8), read after the DOOR.SYS beside it.
#include <string>
#include <string_view>

#include "dropfile/line_layout.h"

namespace alms {

const LineLayout& userInfoLayout();

// The DOOR.SYS in the same directory: the last 12 characters replaced.
std::string doorSysBeside(std::string_view userInfoPath);

}  // namespace alms
