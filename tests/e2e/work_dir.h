#pragma once
// The working directories of whole-program tests: each a fresh folder under
// the temporary directory, removed when the test that made it ends, whether
// it passed or failed.
#include <string>

namespace alms::e2e {

// A fresh working directory with the demo BBS files copied into it.
std::string makeWorkDir(const std::string& name, bool withDemoFiles = true);

}  // namespace alms::e2e
