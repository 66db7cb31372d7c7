#pragma once
// Display files: text files with paging, ANSI files in 256-byte blocks.
#include <string_view>

namespace alms {

struct DoorFramework;

class Display {
 public:
  explicit Display(DoorFramework& fw) : fw_(fw) {}
  // How a text file is laid out: from row 1, column 1 over what is there,
  // on a cleared screen, or line by line through putText.
  enum class Layout { overScreen, clearedScreen, asText };
  // What follows the file: nothing, the ENTER prompt, or (ANSI files) a wait
  // for Q, X, a blank or a sysop key.
  enum class Then { nothing, pressEnter, waitForStopKey };

  void showTextFile(std::string_view name, Then then, Layout layout);
  void sendAnsiFile(std::string_view name, Then then);

 private:
  // After an ANSI file: until the caller types Q, X or a blank, or the sysop
  // presses a key; the session watch goes on meanwhile.
  void waitForStopKey();
  DoorFramework& fw_;
};

}  // namespace alms
