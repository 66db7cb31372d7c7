/*
 * UtilityScreen keeps an in-memory TextScreen. writeAt, write, lineEnd, clear and readLine's echo
 * change only those cells and the cursor; show() sends the cells to the sysop terminal. Both
 * waitKey overloads show the screen before they block, so anything drawn becomes visible whenever
 * the program waits for a key. Every wait loop first checks for a hangup and throws ProgramExit
 * when one has been seen.
 */
#include "util/utility_screen.h"

#include <algorithm>
#include <limits>

#include "platform/caller_line.h"
#include "platform/failure.h"
#include "platform/keys.h"

namespace alms {

namespace {
constexpr uint8_t kPlain = 0x07;
// A wait with no deadline: only a key or a signal ends it.
constexpr int64_t kForeverMs = std::numeric_limits<int64_t>::max();
}  // namespace

UtilityScreen::UtilityScreen(SysopTerminal& terminal, EventWait& wait, Clock& clock)
    : terminal_(terminal), wait_(wait), clock_(clock) {
  // The window spans every row of the screen.
  screen_.setWindow(1, TextScreen::kRows);
  clear();
}

void UtilityScreen::clear() {
  screen_.clearAll(kPlain);
  screen_.setAttribute(kPlain);
  screen_.moveCursor(1, 1);
}

void UtilityScreen::writeAt(int row, int col, std::string_view text, int fg, int bg) {
  // room is the number of cells left on the row. At column kCols - 2 only 3 characters are
  // written; a column past kCols gives 0, and nothing is drawn.
  const int room = std::max(0, TextScreen::kCols - col + 1);
  const std::string_view shown =
      text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(room)));
  screen_.putCells(row, col, shown, textAttribute(fg, bg));
  // The cursor is left just after the text, so a following write or readLine continues from there.
  screen_.moveCursor(row, col + static_cast<int>(shown.size()));
}

void UtilityScreen::write(std::string_view text, int fg, int bg) {
  screen_.setAttribute(textAttribute(fg, bg));
  screen_.writeTeletype(text);
}

void UtilityScreen::lineEnd() { screen_.writeTeletype("\r\n"); }

void UtilityScreen::show() { terminal_.show(screen_); }

void UtilityScreen::checkEnd() {
  if (hangupSeen()) throw ProgramExit{0};
}

// Blocks until a key arrives. Without a keyboard no key can ever come, so it throws ProgramExit
// instead of waiting forever.
uint16_t UtilityScreen::waitKey() {
  for (;;) {
    checkEnd();
    if (auto key = terminal_.readKey()) return *key;
    show();
    // Without a keyboard no key can ever come.
    if (terminal_.keyboardFd() < 0) throw ProgramExit{0};
    wait_.wait(-1, terminal_.keyboardFd(), kForeverMs);
  }
}

std::optional<uint16_t> UtilityScreen::waitKey(int64_t timeoutMs) {
  // The deadline uses the monotonic clock; with timeoutMs 60000 the wait ends 60 s after the call,
  // however often a wakeup occurs before a key.
  const int64_t deadline = clock_.monotonicMs() + timeoutMs;
  for (;;) {
    checkEnd();
    if (auto key = terminal_.readKey()) return key;
    show();
    const int64_t left = deadline - clock_.monotonicMs();
    // Keys are checked once before the deadline test, so even a timeout of 0 returns a key that is
    // already waiting.
    if (left <= 0) return std::nullopt;
    wait_.wait(-1, terminal_.keyboardFd(), left);
  }
}

void UtilityScreen::flushKeys() {
  // Reads until no key is pending, so earlier keystrokes cannot answer the next prompt.
  while (terminal_.readKey()) {
  }
}

std::string UtilityScreen::readLine(int fg, int bg, int maxLength) {
  std::string line;
  const uint8_t attr = textAttribute(fg, bg);
  const int startCol = screen_.cursorCol();
  const int row = screen_.cursorRow();
  // The line is limited by maxLength and by the cells left on the row. At column 13 with maxLength
  // 68 that is min(68, kCols - 12).
  const int room = std::min(maxLength, TextScreen::kCols - startCol + 1);
  for (;;) {
    const uint16_t key = waitKey();
    if (key == key::enter) return line;
    // Both backspace and 127 (DEL) remove the last character, blank its cell and move the cursor
    // back onto it. On an empty line they are ignored.
    if (key == key::backspace || key == 127) {
      if (!line.empty()) {
        line.pop_back();
        const int col = startCol + static_cast<int>(line.size());
        screen_.setCell(row, col, Cell{' ', attr});
        screen_.moveCursor(row, col);
      }
      continue;
    }
    // Extended keys and control characters are not part of a line.
    if (key > 0xFF || key < 32) continue;
    // Characters past room are dropped silently, while Enter still ends the line.
    if (static_cast<int>(line.size()) >= room) continue;
    const int col = startCol + static_cast<int>(line.size());
    line += static_cast<char>(key);
    screen_.setCell(row, col, Cell{static_cast<uint8_t>(key), attr});
    // The cursor is clamped to the last column, so a line that reaches the edge keeps the cursor
    // on that row.
    screen_.moveCursor(row, std::min(col + 1, TextScreen::kCols));
  }
}

}  // namespace alms
