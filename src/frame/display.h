#pragma once
// Display files: text files with paging, ANSI files in 256-byte blocks.
#include <string_view>

namespace alms {

struct DoorFramework;

class Display {
 public:
  explicit Display(DoorFramework& fw) : fw_(fw) {}
  // after 1 = pressEnter when done; mode 1 clear first, 2 through putText,
  // other: from row 1, column 1 without clearing.
  void showTextFile(std::string_view name, int after, int mode);
  // after 1 = pressEnter; 2 = wait for Q, X, blank or a sysop key.
  void sendAnsiFile(std::string_view name, int after);

 private:
  // After an ANSI file: until the caller types Q, X or a blank, or the sysop
  // presses a key; the session watch goes on meanwhile.
  void waitForStopKey();
  DoorFramework& fw_;
};

}  // namespace alms
