#pragma once
// Every text the door shows: two copies, the caller's (ANSI or plain) over
// the serial service and the sysop's through the local console device.
#include <string>
#include <string_view>

#include "frame/box_style.h"
#include "frame/screen_position.h"
#include "frame/text_style.h"

namespace alms {

struct DoorFramework;

class Output {
 public:
  explicit Output(DoorFramework& fw) : fw_(fw) {}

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

  DoorFramework& fw_;
};

}  // namespace alms
