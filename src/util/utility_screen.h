#pragma once
// almsedit's screen and keyboard: the 80 × 25 cell model shown on the
// sysop's terminal (the door's terminal view), and keys waited for in
// poll(), never in a spinning loop.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/sysop_terminal.h"
#include "platform/text_screen.h"

namespace alms {

// PC text attribute: foreground 0-15 + 16 × background 0-7.
constexpr uint8_t textAttribute(int fg, int bg) { return static_cast<uint8_t>(fg + 16 * bg); }

class UtilityScreen {
 public:
  UtilityScreen(SysopTerminal& terminal, EventWait& wait, Clock& clock);

  TextScreen& cells() { return screen_; }
  const TextScreen& cells() const { return screen_; }

  // Blanks the whole screen (light grey on black), cursor at row 1, column 1.
  void clear();
  // Text from (row, col) in colour fg on bg, without a line end; the cursor
  // stays right after it. Text past column 80 is dropped.
  void writeAt(int row, int col, std::string_view text, int fg, int bg);
  // Text at the cursor in colour fg on bg, as a teletype: wraps at column
  // 80, scrolls at row 25.
  void write(std::string_view text, int fg, int bg);
  // Carriage return and line feed at the cursor (scrolls at row 25).
  void lineEnd();
  // Shows what changed on the sysop's terminal.
  void show();

  // Blocks until a key comes (the screen is shown first). A terminating
  // signal or a terminal that hung up ends the program: ProgramExit is
  // thrown, so destructors restore the terminal.
  uint16_t waitKey();
  // As waitKey, giving up after timeoutMs with no key.
  std::optional<uint16_t> waitKey(int64_t timeoutMs);
  // Throws away keys already typed.
  void flushKeys();

  // One line typed at the cursor in colour fg on bg: printable characters
  // echo, Backspace erases, Enter ends. At most maxLength characters and
  // never past column 80.
  std::string readLine(int fg, int bg, int maxLength);

 private:
  void checkEnd();

  SysopTerminal& terminal_;
  EventWait& wait_;
  Clock& clock_;
  TextScreen screen_;
};

}  // namespace alms
