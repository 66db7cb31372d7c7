/*
 * Runs almsedit from start to finish. The settings, the donor path and the table are loaded first.
 * A Failure at that stage becomes one line on standard error before any terminal is opened. Then
 * the sysop terminal is opened and browseRecords runs until it ends. A Failure from the browser is
 * shown on an error screen, and after the terminal is restored it is logged and repeated on
 * standard error. Every path returns 0.
 */
#include "util/run_utility.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "platform/big_text.h"
#include "platform/caller_line.h"
#include "platform/error_log.h"
#include "platform/event_wait.h"
#include "platform/failure.h"
#include "platform/terminal_view.h"
#include "util/browser.h"
#include "util/donor_table.h"
#include "util/utility_config.h"
#include "util/utility_context.h"
#include "util/utility_screen.h"

namespace alms {

namespace {

// How long the error screen stays up unless a key is pressed.
constexpr int64_t kErrorPauseMs = 10000;

std::string failureText(const Failure& f) {
  std::string text = errorMessage(f.errorNumber());
  // For example, an error message followed by ": " and the failure's detail, or the message alone
  // when the detail is empty.
  if (!f.detail().empty()) text += ": " + f.detail();
  return text;
}

void say(const std::string& line) { std::fprintf(stderr, "almsedit: %s\n", line.c_str()); }

// The error screen, kept up until a key or the pause is over.
void showFailure(UtilityScreen& screen, const Failure& f) {
  TextScreen& cells = screen.cells();
  // showBigError draws the message onto the cells. The detail line and the prompt are placed below
  // it, on rows 22 and 24.
  showBigError(cells, errorMessage(f.errorNumber()) + "  Aborting.......");
  if (!f.detail().empty()) screen.writeAt(22, 1, f.detail(), 15, 0);
  screen.writeAt(24, 1, "Press any key", 14, 0);
  // Keys pressed before the error appeared are discarded, so they do not dismiss the screen at
  // once. The screen stays up for up to kErrorPauseMs, 10 seconds.
  screen.flushKeys();
  screen.waitKey(kErrorPauseMs);
}

}  // namespace

int runUtility(const Environment& env, Clock& clock) {
  std::optional<UtilityConfig> config;
  std::optional<DonorTable> table;
  std::string donorPath;
  try {
    config = readUtilityConfig(env);
    donorPath = donorFilePath(env);
    table = loadDonorTable(donorPath);
  } catch (const Failure& f) {
    // Before the browser starts, a non-empty detail is printed alone, since it already names the
    // file. Otherwise the numbered error's message is printed.
    say(f.detail().empty() ? failureText(f) : f.detail());
    return 0;
  }
  // No table means a missing or empty donor file. That is reported on standard output, not as an
  // error.
  if (!table) {
    std::printf("%s\n", kNoPledgesLine);
    return 0;
  }

  installHangupHandler();
  std::unique_ptr<SysopTerminal> terminal = openSysopTerminal(-1);
  // A negative keyboard descriptor means no keys can be read; UtilityScreen::waitKey would throw
  // ProgramExit on its first wait.
  if (terminal->keyboardFd() < 0) {
    say("needs a terminal: run it on the console or in a terminal window (TERM set)");
    return 0;
  }

  std::optional<Failure> failure;
  std::string unexpected;
  {
    PollWait wait;
    UtilityScreen screen(*terminal, wait, clock);
    const UtilityContext context{env, clock, *config, donorPath};
    try {
      browseRecords(screen, *table, context);
    } catch (const Failure& f) {
      failure = f;
      // A ProgramExit raised while the error screen waits (a hangup, or no keyboard) is swallowed,
      // so the failure is still logged below.
      try {
        showFailure(screen, f);
      } catch (const ProgramExit&) {
      }
    } catch (const ProgramExit&) {
    } catch (const std::exception& e) {
      // Nothing else is expected here; the terminal still comes back.
      unexpected = e.what();
    }
    // The terminal comes back before anything more is said.
    terminal.reset();
  }
  // Logging and the standard-error line happen only after terminal.reset(). If the log cannot be
  // written, that is reported and the error line is still printed.
  if (failure) {
    try {
      appendErrorLog(env, clock, failure->errorNumber(), failure->location());
    } catch (const Failure&) {
      say("LINTEL.ERR could not be written");
    }
    say(failureText(*failure) + " (donor.dat holds what was last saved)");
  }
  if (!unexpected.empty()) say(unexpected + " (donor.dat holds what was last saved)");
  // The exit code is 0 even after a failure; the outcome is reported only in text.
  return 0;
}

}  // namespace alms
