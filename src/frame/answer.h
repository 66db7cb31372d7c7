#pragma once
// What the caller typed at a prompt.
#include <string>

namespace alms {

struct Answer {
  std::string text;
  // The prompt's time limit ran out first; text is then empty.
  bool timedOut = false;
  bool operator==(const Answer&) const = default;
};

}  // namespace alms
