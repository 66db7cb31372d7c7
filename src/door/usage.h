#pragma once
// What `almsdoor --help` and `almsdoor --version` print: answered before
// anything is opened, so asking touches no file and no terminal.
#include <optional>
#include <string>

namespace alms {

// The text for a first word of "--help" or "--version"; nothing for any
// other command line (the door runs).
std::optional<std::string> informationRequested(int argc, const char* const* argv);

std::string usageText();
std::string versionText();

}  // namespace alms
