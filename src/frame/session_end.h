#pragma once
// The two ways out of the door: the orderly end and the error report.
#include <cstdint>
#include <string>
#include <string_view>

#include <optional>

#include "common/item_reader.h"
#include "dropfile/caller_session.h"
#include "frame/command_line.h"
#include "frame/serial.h"
#include "frame/session_state.h"
#include "platform/big_text.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/error_log.h"
#include "platform/event_wait.h"
#include "platform/local_console.h"

namespace alms {

class Console;
class Output;

// What an orderly end closes: the configuration file, the drop file written
// back, the caller's line.
struct SessionEndings {
  CallerSession& session;
  const SessionState& live;
  const CommandLine& commandLine;
  std::optional<ItemReader>& configFile;
};

class SessionEnd {
 public:
  SessionEnd(SessionEndings what, SerialService& serial, Output& output, Console& console,
             LocalConsole& local, Clock& clock, EventWait& waiter, const Environment& env)
      : what_(what),
        serial_(serial),
        output_(output),
        console_(console),
        local_(local),
        clock_(clock),
        waiter_(waiter),
        env_(env) {}
  enum class Mode { goodbye, quiet };
  // Says goodbye (or not), writes the drop file back, closes the port, then
  // throws ProgramExit.
  [[noreturn]] void endSession(Mode mode);
  // Shows the failure, appends to LINTEL.ERR, then throws ProgramExit.
  [[noreturn]] void reportError(int errorNumber, int location);
  // True once the door has begun to end: waits then only finish what was
  // begun, briefly, and act on no more keys.
  bool ending() const { return ending_; }

  // Why the program ended early, as one line for standard error once the
  // terminal is restored (the full-screen message is gone by then); empty
  // after an orderly end. The first reason noted is kept.
  const std::string& lastWords() const { return lastWords_; }
  void noteLastWords(std::string line);

 private:
  SessionEndings what_;
  SerialService& serial_;
  Output& output_;
  Console& console_;
  LocalConsole& local_;
  Clock& clock_;
  EventWait& waiter_;
  const Environment& env_;
  bool ending_ = false;
  std::string lastWords_;
};

// "almsdoor: <message> (error n, location l)" and the detail after a colon.
std::string failureLine(int errorNumber, int location, std::string_view detail = {});

}  // namespace alms
