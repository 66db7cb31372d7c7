#include "frame/session_end.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/basic_text.h"
#include "dropfile/drop_files.h"
#include "frame/colour_codes.h"
#include "frame/framework.h"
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
  fw_.serial.armCarrierEvent(false);
  fw_.configFile.reset();
  CallerSession& s = fw_.session;
  Output& out = fw_.output;

  if (fw_.commandLine.local) {
    out.writeLocal("\r\nReturning you to DOS\r\n");
  } else {
    if (mode == Mode::goodbye) {
      const bool ansi = s.ansiMode;
      const std::string thanks = "Thank you for using ^" + fw_.live.productName + "^";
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
    fw_.console.updateSessionClock();
    if (!writeBack(s, DropFileContext{fw_.env, fw_.clock})) {
      fw_.local.setShown(true);
      showBigError(fw_.local.screen(), "Error writing System File!!");
      fw_.local.refresh();
      delaySeconds(fw_.clock, 4);
    }
  }

  if (!s.localOnly) fw_.serial.closePort();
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
  fw_.serial.armCarrierEvent(false);
  TextScreen& screen = fw_.local.screen();
  const std::string message = errorMessage(errorNumber);

  // A failure is shown even with the display off. The status line stays on
  // rows 24-25.
  fw_.local.setShown(true);
  screen.clearRows(1, 23, 0x07);
  screen.setWindow(1, 25);
  bigText(screen, "ERROR!", "#", 8, 20, kErrorLetterAttribute);
  screen.putCells(20, 20, message, pcAttribute(28, 0));
  screen.putCells(20, 20 + static_cast<int>(message.size()), "  Aborting.......", kBrightWhite);
  screen.moveCursor(21, 1);
  fw_.local.refresh();

  const int64_t deadline = fw_.clock.monotonicMs() + kErrorPauseMs;
  for (;;) {
    if (fw_.local.readKey()) break;
    const int64_t remaining = deadline - fw_.clock.monotonicMs();
    if (remaining <= 0) break;
    fw_.waiter.wait(-1, fw_.local.keyboardFd(), remaining);
  }

  appendErrorLog(fw_.env, fw_.clock, errorNumber, location);
  // The caller's line is released (a raw terminal restored) before the end.
  try {
    fw_.serial.closePort();
  } catch (const Failure&) {
  }
  throw ProgramExit{0};
}

}  // namespace alms
