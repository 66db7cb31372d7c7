#pragma once
// Every text the door shows: two copies, the caller's (ANSI or plain) over
// the serial service and the sysop's through the local console device.
#include <string>
#include <string_view>

#include "dropfile/caller_session.h"
#include "frame/box_style.h"
#include "frame/screen_position.h"
#include "frame/serial.h"
#include "frame/text_style.h"
#include "platform/local_console.h"

namespace alms {

class CarrierLoss;
class Console;

class Output {
 public:
  // The console's status line is redrawn after a clear; a lost carrier met
  // while sending ends the session.
  Output(const CallerSession& session, SerialService& serial, LocalConsole& local,
         CarrierLoss& carrier, Console& console)
      : session_(session), serial_(serial), local_(local), carrier_(carrier), console_(console) {}

  // The caller's cursor (rows 1-23, columns 1-80): where the next text goes.
  Position cursor() const { return {row_, col_}; }
  void setCursor(Position at) {
    row_ = at.row;
    col_ = at.col;
  }

  // Writes the text at the position (the cursor's by default). Returns the
  // text in the style's letter case.
  std::string putText(std::string_view text, const TextStyle& style, Position at = {});
  // putText, then a line end.
  std::string putLine(std::string_view text, const TextStyle& style, Position at = {});
  // A caller's terminal that already scrolled (it echoed the caller's own
  // line end on the last row) is not sent the extra line end.
  enum class CallerScroll { pending, done };
  void newLines(int count, CallerScroll scroll = CallerScroll::pending);
  void clearScreen(int bg);
  void clearToEol(Position at, int bg);
  void drawBox(Position topLeft, Position bottomRight, const BoxStyle& style,
               std::string_view title = {});

  // The caller's copy (nothing in a local session); takes the carrier-lost
  // event afterwards.
  void sendToCaller(std::string_view bytes);
  // The local copy through the console device. The model of the caller's
  // screen takes it whether or not the sysop's display is on.
  void writeLocal(std::string_view bytes);
  // Moves the local cursor (and refreshes the sysop's terminal).
  void moveLocalCursor(int row, int col);

 private:
  std::string write(std::string_view text, const TextStyle& style, Position at, bool lineEnd);

  const CallerSession& session_;
  SerialService& serial_;
  LocalConsole& local_;
  CarrierLoss& carrier_;
  Console& console_;
  int row_ = 1, col_ = 1;
};

}  // namespace alms
