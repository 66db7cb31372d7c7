// almsconv: converts a donor file of the previous layout to the current one.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/caller_line.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/error_log.h"
#include "platform/event_wait.h"
#include "platform/failure.h"
#include "platform/terminal_view.h"
#include "util/conversion_screen.h"
#include "util/converter.h"
#include "util/utility_screen.h"

namespace {

// Printed to standard output for a lone --help or -h, and to standard error after the line naming
// an unexpected argument.
constexpr std::string_view kUsage =
    "Usage: almsconv\n"
    "\n"
    "Run once in the BBS directory to bring a donor file of the previous layout\n"
    "(14 lines a record) up to the current one (18 lines a record).\n"
    "\n"
    "  DONOR.DAT   is read (the name is found without regard to case) and\n"
    "              replaced by the converted file; every record gains a BBS\n"
    "              expiry of 00/00, 0 received, the memo ? and the card holder\n"
    "              \"Previous Version\"\n"
    "  donor.bak   receives a byte-for-byte copy of the old file\n"
    "\n"
    "A file already in the current layout, or one that ends inside a record,\n"
    "is left alone. --help prints this text.\n";

// The message that must outlive the full-screen view, and whether the
// file was converted.
struct Outcome {
  std::string message;
  bool converted = false;
  // Set only when convertDonorFile throws a Failure; main logs it in LINTEL.ERR after the terminal
  // has been restored.
  std::optional<alms::Failure> failure;
};

Outcome runConversion(alms::UtilityScreen& screen, const alms::Environment& env) {
  using namespace alms;
  // The screen is cleared and shown before the conversion starts. The drawn result reaches the
  // terminal later, when waitKey shows the cells while it waits for a key.
  screen.clear();
  screen.show();
  Outcome outcome;
  try {
    const Conversion c = convertDonorFile(env);
    drawConversionResult(screen.cells(), c);
    outcome.converted = c.outcome == Conversion::Outcome::converted;
    // For example, a count of 1 gives "1 record converted; the old file is in donor.bak" and 3
    // gives "3 records ...". Any other outcome, such as a file already in the current layout,
    // takes its text from conversionProblem.
    outcome.message = outcome.converted ? std::to_string(c.recordCount) +
                                              (c.recordCount == 1 ? " record" : " records") +
                                              " converted; the old file is in donor.bak"
                                        : conversionProblem(c);
  } catch (const Failure& f) {
    outcome.failure = f;
    // The failure's detail is added in parentheses only when it is non-empty.
    outcome.message = "DONOR.DAT was not converted: " + errorMessage(f.errorNumber()) +
                      (f.detail().empty() ? std::string() : " (" + f.detail() + ")");
    drawConversionFailure(screen.cells(), outcome.message);
  }
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace alms;
  // Only a lone --help or -h is accepted. Two arguments, even when the first is --help, fall
  // through to the error and exit code 1.
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && (arg == "--help" || arg == "-h")) {
      std::cout << kUsage;
      return 0;
    }
    std::cerr << "almsconv: unexpected argument '" << arg << "'\n\n" << kUsage;
    return 1;
  }
  const Environment env = Environment::fromProcess();
  SystemClock clock;
  PollWait wait;
  installHangupHandler();
  Outcome outcome;
  {
    std::unique_ptr<SysopTerminal> terminal = openSysopTerminal(-1);
    try {
      UtilityScreen screen(*terminal, wait, clock);
      outcome = runConversion(screen, env);
      // Without a keyboard (run from a script) the result is not waited on.
      screen.waitKey();
      screen.clear();
      screen.show();
    } catch (const ProgramExit&) {
    } catch (const std::exception& e) {
      // Any other exception's text becomes the message that is printed once the terminal is
      // restored. A ProgramExit, raised on hangup or when there is no keyboard, keeps the outcome
      // from runConversion.
      outcome.message = e.what();
    }
    // The terminal is restored before anything is said on it.
  }
  // Only a Failure is logged. If the log cannot be written, that is reported on standard error and
  // the exit code is unchanged.
  if (outcome.failure) {
    try {
      appendErrorLog(env, clock, outcome.failure->errorNumber(), outcome.failure->location());
    } catch (const Failure&) {
      std::cerr << "almsconv: LINTEL.ERR could not be written\n";
    }
  }
  (outcome.converted ? std::cout : std::cerr) << "almsconv: " << outcome.message << '\n';
  // The exit code is 0 in every case once the arguments are accepted. Success shows only in which
  // stream receives the message.
  return 0;
}
