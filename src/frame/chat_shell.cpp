#include "frame/chat_shell.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "common/basic_text.h"
#include "frame/console.h"
#include "frame/input.h"
#include "frame/output.h"
#include "platform/shell.h"

namespace alms {
namespace {

constexpr int kLastCallerRow = 23;
constexpr int kMinutesPerDay = 1440;
constexpr uint8_t kBlankAttr = 0x07;  // white on black
constexpr std::string_view kEscape = "\x1b";

// A PC attribute as putText takes it.
struct Shade {
  int fg = 7, bg = 0;
  bool blink = false;
  bool operator==(const Shade&) const = default;
};

Shade colourOf(uint8_t attr) { return {attr & 0x0F, (attr >> 4) & 0x07, (attr & 0x80) != 0}; }

}  // namespace

ChatShell::SavedScreen ChatShell::saveScreen() const { return local_.screen().cells(); }

void ChatShell::repaintScreen(const SavedScreen& saved) {
  Output& out = output_;
  const auto write = [&out](std::string_view text, const Shade& c, bool lineEnd) {
    const TextStyle style{.fg = c.fg, .bg = c.bg, .blink = c.blink};
    if (lineEnd) {
      out.putLine(text, style);
    } else {
      out.putText(text, style);
    }
  };

  out.clearScreen(0);
  Shade current = colourOf(saved[0].attr);
  current.blink = false;
  // Runs of one colour go out as one text, so the caller's line carries a
  // colour selection only where the colour changes.
  std::string run;
  for (int row = 1; row <= kLastCallerRow; ++row) {
    for (int col = 1; col <= TextScreen::kCols; ++col) {
      const Cell& cell = saved[static_cast<size_t>((row - 1) * TextScreen::kCols + col - 1)];
      const Shade colour = colourOf(cell.attr);
      if (colour == current) {
        run += static_cast<char>(cell.ch);
        continue;
      }
      if (!run.empty()) write(run, current, false);
      write(std::string(1, static_cast<char>(cell.ch)), colour, false);
      run.clear();
      current = colour;
    }
    // No line end after the last row: it would scroll the caller's screen.
    const bool lineEnd = row < kLastCallerRow;
    if (!run.empty()) {
      write(run, current, lineEnd);
    } else if (lineEnd) {
      out.newLines(1);
    }
    run.clear();
  }
}

void ChatShell::sysopChat() {
  CallerSession& s = session_;
  Output& out = output_;
  if (input_.chatting()) return;

  // The sysop must see the chat even with the local display off.
  const bool keptDisplay = s.localDisplay;
  s.localDisplay = true;
  local_.setShown(true);
  const SavedScreen saved = saveScreen();
  // The interrupted input goes on from its place as if nothing happened
  // (its typing is its own and needs no keeping).
  const Position interrupted = out.cursor();

  out.clearScreen(0);
  const LocalTime started = clock_.now();
  out.putLine("Sysop CHAT active at " + hourMinuteText(started), {.fg = 15});
  input_.setChatting(true);
  out.setCursor({3, 1});

  // Both sides type into the same line input; only the sysop's ESC ends it.
  for (;;) {
    out.moveLocalCursor(out.cursor().row, out.cursor().col);
    if (input_.getInput({}, {.autoEnter = true}).text == kEscape) break;
  }
  out.moveLocalCursor(out.cursor().row, out.cursor().col);

  out.newLines(2);
  const LocalTime ended = clock_.now();
  out.putLine("Sysop CHAT ended at " + hourMinuteText(ended), {.fg = 15});

  // The chat's time is given back to the caller.
  int minutes = minuteOfDay(ended) - minuteOfDay(started);
  if (minutes < 0) minutes += kMinutesPerDay;
  s.timePenalty = clampToInt16(int64_t{s.timePenalty} - minutes);
  console_.refreshStatus();

  input_.setChatting(false);
  s.localDisplay = keptDisplay;
  local_.setShown(keptDisplay);

  input_.pressEnter();
  comeBack(saved, interrupted);
}

void ChatShell::sysopShell() {
  Output& out = output_;

  const SavedScreen saved = saveScreen();
  const Position interrupted = out.cursor();

  out.newLines(1);
  out.putLine("Sysop has exited to DOS ...", {.fg = 12});
  out.newLines(1);

  // The shell gets the whole of the sysop's terminal; it never sees the
  // caller's line.
  TextScreen& screen = local_.screen();
  const int top = screen.windowTop(), bottom = screen.windowBottom();
  screen.setWindow(1, TextScreen::kRows);
  screen.moveCursor(1, 1);
  screen.clearAll(kBlankAttr);
  local_.refresh();
  runSysopShell(local_.terminal(), env_);
  screen.clearAll(kBlankAttr);
  screen.setWindow(top, bottom);
  local_.refresh();

  // The sysop's time away is not the caller's idle time.
  input_.setLastKeyTime(input_.secondsOfDay());
  out.clearScreen(0);
  out.newLines(2);
  out.putLine("I'm back. Thanks for waiting!", {.fg = 11, .centre = true});

  input_.pressEnter();
  comeBack(saved, interrupted);
}

void ChatShell::comeBack(const SavedScreen& saved, Position kept) {
  repaintScreen(saved);
  output_.setCursor(kept);
  // An empty text moves both cursors back to where the input was.
  output_.putText("", {}, kept);
}

}  // namespace alms
