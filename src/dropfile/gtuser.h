#pragma once
// GTUSER.BBS (type 9): one line of blank-separated words; read only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace alms {

// The security level of the line's first character: "0".."9" 62..53,
// "A".."Z" 52..27, "a".."z" 26..1, anything else 63.
int32_t gtUserLevel(std::string_view line);

// Positions (from 1, 0 = none) of the nine blanks that bound the words.
std::array<std::size_t, 9> gtUserBlanks(std::string_view line);

}  // namespace alms
