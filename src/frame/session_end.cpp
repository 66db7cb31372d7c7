#include "frame/session_end.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/basic_text.h"
#include "dropfile/drop_files.h"
#include "frame/colour_codes.h"
#include "frame/console.h"
#include "frame/output.h"
#include "platform/big_text.h"
#include "platform/error_log.h"
#include "platform/failure.h"

namespace alms {
namespace {

constexpr uint8_t kBrightWhite = 0x0F;
constexpr int kLongestGoodbye = 78;
constexpr int64_t kErrorPauseMs = 2000;

// Blanks that centre a line of the given length on a plain terminal: half
// the spare width, a half going to the even neighbour.
int centringBlanks(int length) {
  const int spare = 80 - std::min(length, kLongestGoodbye);
  int blanks = spare / 2;
  if (spare % 2 != 0 && blanks % 2 != 0) ++blanks;
  return blanks;
}

}  // namespace

void SessionEnd::endSession(Mode mode) {
  ending_ = true;
  // A carrier lost while saying goodbye must not start a second session end.
  serial_.armCarrierEvent(false);
  what_.configFile.reset();
  CallerSession& s = what_.session;
  Output& out = output_;

  if (what_.commandLine.local) {
    out.writeLocal("\r\nReturning you to DOS\r\n");
  } else {
    if (mode == Mode::goodbye) {
      const bool ansi = s.ansiMode;
      const std::string thanks = "Thank you for using ^" + what_.live.productName + "^";
      const std::string reloads = "Please wait while |" + trimBlanks(s.bbsName) + "| reloads.";
      auto lead = [&](const std::string& line) {
        if (ansi) return line;
        const int length =
            static_cast<int>(renderColourCodes(line, 15, 0, false, true, false, true).plain.size());
        return std::string(static_cast<std::size_t>(centringBlanks(length)), ' ') + line;
      };
      out.newLines(1);
      out.putLine(lead(thanks), {.fg = 14, .centre = ansi, .colourCodes = ColourCodes::on});
      out.newLines(1);
      out.putText(lead(reloads), {.fg = 11, .centre = ansi, .colourCodes = ColourCodes::on});
      out.putLine(" ", {.fg = 15});
    }
    // The BBS gets the minutes as they stand now, not as last drawn.
    console_.updateSessionClock();
    if (!writeBack(s, DropFileContext{env_, clock_})) {
      local_.setShown(true);
      showBigError(local_.screen(), "Error writing System File!!");
      local_.refresh();
      delaySeconds(clock_, 4);
    }
  }

  if (!s.localOnly) serial_.closePort();
  throw ProgramExit{0};
}

void SessionEnd::noteLastWords(std::string line) {
  if (lastWords_.empty()) lastWords_ = std::move(line);
}

std::string failureLine(int errorNumber, int location, std::string_view detail) {
  std::string line = "almsdoor: " + errorMessage(errorNumber) + " (error " +
                     std::to_string(errorNumber) + ", location " + std::to_string(location) + ")";
  if (!detail.empty()) line += ": " + std::string(detail);
  return line;
}

void SessionEnd::reportError(int errorNumber, int location) {
  ending_ = true;
  noteLastWords(failureLine(errorNumber, location));
  serial_.armCarrierEvent(false);
  TextScreen& screen = local_.screen();
  const std::string message = errorMessage(errorNumber);

  // A failure is shown even with the display off. The status line stays on
  // rows 24-25.
  local_.setShown(true);
  screen.clearRows(1, 23, 0x07);
  screen.setWindow(1, 25);
  bigText(screen, "ERROR!", "#", 8, 20, kErrorLetterAttribute);
  screen.putCells(20, 20, message, pcAttribute(28, 0));
  screen.putCells(20, 20 + static_cast<int>(message.size()), "  Aborting.......", kBrightWhite);
  screen.moveCursor(21, 1);
  local_.refresh();

  const int64_t deadline = clock_.monotonicMs() + kErrorPauseMs;
  for (;;) {
    if (local_.readKey()) break;
    const int64_t remaining = deadline - clock_.monotonicMs();
    if (remaining <= 0) break;
    waiter_.wait(-1, local_.keyboardFd(), remaining);
  }

  appendErrorLog(env_, clock_, errorNumber, location);
  // The caller's line is released (a raw terminal restored) before the end.
  try {
    serial_.closePort();
  } catch (const Failure&) {
  }
  throw ProgramExit{0};
}

}  // namespace alms
