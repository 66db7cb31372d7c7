#pragma once
// Display files: text files with paging, ANSI files in 256-byte blocks.
#include <string>
#include <string_view>

#include "dropfile/caller_session.h"
#include "frame/serial.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/event_wait.h"
#include "platform/local_console.h"

namespace alms {

class CarrierLoss;
class Console;
class Input;
class Output;

class Display {
 public:
  // A file is found by its DOS name through env; the session watch, the
  // status clock and a lost carrier go on while a file is shown.
  Display(const CallerSession& session, const Environment& env, Output& output, Input& input,
          Console& console, SerialService& serial, LocalConsole& local, Clock& clock,
          EventWait& waiter, CarrierLoss& carrier)
      : session_(session),
        env_(env),
        output_(output),
        input_(input),
        console_(console),
        serial_(serial),
        local_(local),
        clock_(clock),
        waiter_(waiter),
        carrier_(carrier) {}
  // How a text file is laid out: from row 1, column 1 over what is there,
  // on a cleared screen, or line by line through putText.
  enum class Layout { overScreen, clearedScreen, asText };
  // What follows the file: nothing, the ENTER prompt, or (ANSI files) a wait
  // for Q, X, a blank or a sysop key.
  enum class Then { nothing, pressEnter, waitForStopKey };

  void showTextFile(std::string_view name, Then then, Layout layout);
  void sendAnsiFile(std::string_view name, Then then);

 private:
  // After an ANSI file: until the caller types Q, X or a blank, or the sysop
  // presses a key; the session watch goes on meanwhile.
  void waitForStopKey();
  // The resolved path of a display file, or empty after telling the caller
  // it is missing.
  std::string findFile(std::string_view name);

  const CallerSession& session_;
  const Environment& env_;
  Output& output_;
  Input& input_;
  Console& console_;
  SerialService& serial_;
  LocalConsole& local_;
  Clock& clock_;
  EventWait& waiter_;
  CarrierLoss& carrier_;
};

}  // namespace alms
