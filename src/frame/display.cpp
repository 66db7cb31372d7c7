#include "frame/display.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "common/basic_text.h"
#include "common/text_lines.h"
#include "frame/framework.h"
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

// The resolved path of a display file, or empty after telling the caller it
// is missing.
std::string findDisplayFile(DoorFramework& fw, std::string_view name) {
  const std::string path = resolveDosPath(trimBlanks(name), fw.env);
  if (fileExists(path)) return path;
  fw.output.newLines(1);
  fw.output.putLine("File not found!", {.fg = 12, .beep = true, .centre = true});
  delaySeconds(fw.clock, 2);
  return {};
}

}  // namespace

void Display::showTextFile(std::string_view name, Then then, Layout layout) {
  const std::string path = findDisplayFile(fw_, name);
  if (path.empty()) return;
  FrameState& st = fw_.state;

  if (layout == Layout::clearedScreen)
    fw_.output.clearScreen(0);
  else
    fw_.output.putText("", {.fg = 15}, {1, 1});

  const std::vector<std::string> lines = splitLines(beforeCtrlZ(readWholeFile(path)));

  if (isPositionedAnsi(lines)) {
    std::string joined;
    for (const auto& line : lines) joined += line;
    fw_.output.writeLocal(joined + std::string(kLineEnd));
    fw_.output.sendToCaller(joined + std::string(1, '\0'));
    st.cursorRow = static_cast<int16_t>(std::clamp<std::size_t>(lines.size(), 1, 23));
  } else {
    int counter = 1;
    for (const auto& line : lines) {
      if (layout == Layout::asText) {
        // Through putText the caller gets the line too, local display or not.
        fw_.output.putText(line, {.fg = 15}, {st.cursorRow, st.cursorCol});
      } else {
        fw_.local.screen().setAttribute(0x0F);
        fw_.output.writeLocal(line + std::string(kLineEnd));
        fw_.output.sendToCaller(line + std::string(1, '\0') + std::string(kLineEnd));
      }
      st.cursorRow = static_cast<int16_t>(std::min(st.cursorRow + 1, 23));
      st.cursorCol = 1;
      if (++counter == kLinesPerPage + 1) {
        if (upperAscii(fw_.input.pressEnterOrExit().text) == "E") break;
        counter = 1;
        fw_.output.clearScreen(0);
      }
    }
  }
  if (then == Then::pressEnter) fw_.input.pressEnter();
}

void Display::sendAnsiFile(std::string_view name, Then then) {
  const std::string path = findDisplayFile(fw_, name);
  if (path.empty()) return;
  const CallerSession& s = fw_.session;
  {
    WideWindow wide(fw_.local.screen());
    const std::string bytes = readWholeFile(path);
    for (std::size_t p = 0; p < bytes.size(); p += kBlockSize) {
      if (!s.localOnly && stopsAnsiFile(fw_.serial.readChar())) break;
      if (fw_.local.readKey()) break;
      const std::string_view block = std::string_view(bytes).substr(p, kBlockSize);
      fw_.output.writeLocal(block);
      fw_.output.sendToCaller(block);
    }
  }
  if (then == Then::pressEnter) {
    fw_.input.pressEnter();
  } else if (then == Then::waitForStopKey) {
    waitForStopKey();
  }
}

void Display::waitForStopKey() {
  FrameState& st = fw_.state;
  const CallerSession& s = fw_.session;
  st.lastKeyTime = fw_.input.secondsOfDay();
  int32_t lastRefresh = -1;
  for (;;) {
    fw_.input.watchSession(st.lastKeyTime);
    const int32_t now = fw_.input.secondsOfDay();
    if (now % 30 == 0 && now != lastRefresh) {
      lastRefresh = now;
      fw_.console.refreshStatus();
    }
    bool callerWaiting = false;
    if (!s.localOnly) {
      if (fw_.serial.carrierLost()) fw_.input.handleCarrierLoss();
      const uint8_t byte = fw_.serial.readChar();
      if (stopsAnsiFile(byte)) return;
      // Bytes the line already holds do not wake a wait: take them first.
      callerWaiting = byte != 0;
    }
    if (fw_.local.readKey()) return;
    if (callerWaiting) {
      fw_.serial.paceInput(fw_.waiter, fw_.local.keyboardFd());
      continue;
    }
    if (!s.localOnly) {
      fw_.serial.waitForInput(fw_.waiter, fw_.local.keyboardFd(), 1000);
    } else {
      fw_.waiter.wait(-1, fw_.local.keyboardFd(), 1000);
    }
  }
}

}  // namespace alms
