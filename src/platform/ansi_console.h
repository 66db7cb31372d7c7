#pragma once
// Interprets the byte stream written to the local "console device" the way
// a DOS ANSI driver does, into the TextScreen. Survives any split of the
// stream across writes.
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace alms {

class AnsiConsole {
 public:
  explicit AnsiConsole(TextScreen& screen) : screen_(screen) {}
  // ESC [ row;col H/f, A-D, s/u, J, K, m (0, 1 bold, 5 blink, 30-37, 40-47).
  void write(std::string_view bytes);

 private:
  TextScreen& screen_;
  // state of the escape-sequence parser (defined by the implementation)
  int state_ = 0;
  std::string params_;
  int savedRow_ = 1, savedCol_ = 1;
  bool bold_ = false, blink_ = false;
  int fg_ = 7, bg_ = 0;
};

}  // namespace alms
