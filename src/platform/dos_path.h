#pragma once
// DOS file names to Linux paths: "\" to "/", drive letters through
// ALMS_DRIVE_X, components matched without regard to case, trailing dot.
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace alms {

// The Linux path for a DOS-style name. Existing components are matched
// case-insensitively (an exact match first); missing ones stay as written.
std::string resolveDosPath(std::string_view dosName, const Environment& env);

}  // namespace alms
