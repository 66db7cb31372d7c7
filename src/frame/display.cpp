/*
 * Shows display files on the local screen and to the caller. findFile resolves a DOS name through
 * the environment and tells the caller when the file is missing. showTextFile cuts the file at
 * Ctrl-Z and splits it into lines. A file that moves the cursor goes out as one block; any other
 * file goes out line by line, with a pause after every 21 lines. sendAnsiFile sends raw bytes in
 * 256-byte blocks inside a window widened to row 25, checking the caller's and the sysop's keys
 * between blocks. waitForStopKey keeps the session watch, the 30-second status refresh and the
 * carrier check running.
 */
#include "frame/display.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "common/basic_text.h"
#include "common/text_lines.h"
#include "frame/carrier_loss.h"
#include "frame/console.h"
#include "frame/input.h"
#include "frame/output.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/files.h"

namespace alms {
namespace {

constexpr int kLinesPerPage = 21;
constexpr std::size_t kBlockSize = 256;  // at most this much between two looks at the keys
constexpr std::string_view kLineEnd = "\r\n";

// Cursor movements (and the cursor save, lower-case "s") mean the file
// draws by position and must be sent as one block.
bool isPositionedAnsi(const std::vector<std::string>& lines) {
  static constexpr std::string_view kMoves[] = {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[S"};
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    const std::string upper = upperAscii(line);
    return std::any_of(std::begin(kMoves), std::end(kMoves),
                       [&](std::string_view m) { return upper.find(m) != std::string::npos; });
  });
}

bool stopsAnsiFile(int byte) {
  return byte == 'Q' || byte == 'q' || byte == 'X' || byte == 'x' || byte == ' ';
}

// The wide window lets an ANSI file draw over rows 24-25; it goes back to
// the caller's area however the display ends.
class WideWindow {
 public:
  explicit WideWindow(TextScreen& screen) : screen_(screen) { screen_.setWindow(1, 25); }
  ~WideWindow() { screen_.setWindow(1, 23); }
  WideWindow(const WideWindow&) = delete;
  WideWindow& operator=(const WideWindow&) = delete;

 private:
  TextScreen& screen_;
};

}  // namespace

std::string Display::findFile(std::string_view name) {
  // Blanks around the name are trimmed before the DOS name is turned into a path.
  const std::string path = resolveDosPath(trimBlanks(name), env_);
  if (fileExists(path)) return path;
  output_.newLines(1);
  output_.putLine("File not found!", {.fg = 12, .beep = true, .centre = true});
  // The two-second pause leaves the message on screen before the caller continues.
  delaySeconds(clock_, 2);
  return {};
}

void Display::showTextFile(std::string_view name, Then then, Layout layout) {
  const std::string path = findFile(name);
  if (path.empty()) return;

  if (layout == Layout::clearedScreen)
    output_.clearScreen(0);
  else
    output_.putText("", {.fg = 15}, {1, 1});

  // Anything after a Ctrl-Z in the file is dropped before the file is split into lines.
  const std::vector<std::string> lines = splitLines(beforeCtrlZ(readWholeFile(path)));

  if (isPositionedAnsi(lines)) {
    std::string joined;
    for (const auto& line : lines) joined += line;
    output_.writeLocal(joined + std::string(kLineEnd));
    // The local screen gets a line end after the block; the caller gets the block followed by a
    // NUL byte.
    output_.sendToCaller(joined + std::string(1, '\0'));
    // The cursor row becomes the line count kept within 1-23: a 40-line file leaves row 23, and an
    // empty one leaves row 1.
    output_.setCursor(
        {static_cast<int>(std::clamp<std::size_t>(lines.size(), 1, 23)), output_.cursor().col});
  } else {
    int counter = 1;
    for (const auto& line : lines) {
      if (layout == Layout::asText) {
        // Through putText the caller gets the line too, local display or not.
        output_.putText(line, {.fg = 15}, output_.cursor());
      } else {
        local_.screen().setAttribute(0x0F);
        output_.writeLocal(line + std::string(kLineEnd));
        output_.sendToCaller(line + std::string(1, '\0') + std::string(kLineEnd));
      }
      // The row stops at 23, the caller area's last row.
      output_.setCursor({std::min(output_.cursor().row + 1, 23), 1});
      // The counter starts at 1, so it reaches 22 after 21 lines and the pause comes then.
      if (++counter == kLinesPerPage + 1) {
        // An E in either case ends the listing. Any other answer clears the screen and starts the
        // next page.
        if (upperAscii(input_.pressEnterOrExit().text) == "E") break;
        counter = 1;
        output_.clearScreen(0);
      }
    }
  }
  if (then == Then::pressEnter) input_.pressEnter();
}

void Display::sendAnsiFile(std::string_view name, Then then) {
  const std::string path = findFile(name);
  if (path.empty()) return;
  const CallerSession& s = session_;
  {
    WideWindow wide(local_.screen());
    const std::string bytes = readWholeFile(path);
    for (std::size_t p = 0; p < bytes.size(); p += kBlockSize) {
      // One caller byte is read per block, on a remote session only. A 1000-byte file makes four
      // blocks, so there are four looks, and the last block holds 232 bytes.
      if (!s.localOnly && stopsAnsiFile(serial_.readChar())) break;
      if (local_.readKey()) break;
      const std::string_view block = std::string_view(bytes).substr(p, kBlockSize);
      output_.writeLocal(block);
      output_.sendToCaller(block);
    }
  }
  if (then == Then::pressEnter) {
    input_.pressEnter();
  } else if (then == Then::waitForStopKey) {
    waitForStopKey();
  }
}

void Display::waitForStopKey() {
  const CallerSession& s = session_;
  // Idle time restarts here so the time spent sending the file does not count toward the keyboard
  // time-out.
  input_.setLastKeyTime(input_.secondsOfDay());
  int32_t lastRefresh = -1;
  for (;;) {
    input_.watchSession();
    const int32_t now = input_.secondsOfDay();
    // Refreshes once on each 30-second mark; lastRefresh keeps further passes in the same second
    // from drawing again.
    if (now % 30 == 0 && now != lastRefresh) {
      lastRefresh = now;
      console_.refreshStatus();
    }
    bool callerWaiting = false;
    if (!s.localOnly) {
      if (carrier_.lineLost()) carrier_.endSession();
      const uint8_t byte = serial_.readChar();
      if (stopsAnsiFile(byte)) return;
      // Bytes the line already holds do not wake a wait: take them first.
      callerWaiting = byte != 0;
    }
    if (local_.readKey()) return;
    if (callerWaiting) {
      serial_.paceInput(waiter_, local_.keyboardFd());
      continue;
    }
    if (!s.localOnly) {
      // Each wait lasts at most a second, so the watch and the 30-second check run at least once a
      // second.
      serial_.waitForInput(waiter_, local_.keyboardFd(), 1000);
    } else {
      waiter_.wait(-1, local_.keyboardFd(), 1000);
    }
  }
}

}  // namespace alms
