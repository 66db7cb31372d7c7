#pragma once
// `almsdoor --watch [N]`: the sysop attaches to node N's console from any
// terminal, or lists the nodes that can be watched. Needs no configuration
// file: the sockets are looked for in ALMS_CONSOLE_DIR, else here.
#include <optional>

namespace alms {

// The exit code when the command line asks for --watch; nullopt otherwise.
std::optional<int> watchRequested(int argc, const char* const* argv);

}  // namespace alms
