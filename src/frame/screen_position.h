#pragma once
// A place on the caller's screen (rows 1-23, columns 1-80).
namespace alms {

// A zero row or column keeps the cursor's.
struct Position {
  int row = 0, col = 0;
  bool operator==(const Position&) const = default;
};

}  // namespace alms
