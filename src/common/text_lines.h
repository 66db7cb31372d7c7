#pragma once
// The lines of a text file as BBSes on Linux write them: a line ends at LF,
// a CR right before the LF belongs to the line end (CR LF or LF alone), and
// a last line without a line end still counts.
#include <string>
#include <string_view>
#include <vector>

namespace alms {

std::vector<std::string> splitLines(std::string_view text);
// The text up to its first Ctrl-Z, which ends a DOS text file.
std::string_view beforeCtrlZ(std::string_view text);

}  // namespace alms
