#pragma once
// Every text the door shows: two copies, the caller's (ANSI or plain) over
// the serial service and the sysop's through the local console device.
#include <string>
#include <string_view>

namespace alms {

struct DoorFramework;

class Output {
 public:
  explicit Output(DoorFramework& fw) : fw_(fw) {}

  // Flags are 0/1 (non-zero set; centre only when exactly 1); row/col 0 =
  // the cursor's; caseMode 1 upper, -1 lower. Returns the converted text.
  std::string putText(std::string_view text, int fg, int bg, int blink, int beep, int row, int col,
                      int lineEnd, int centre, int caseMode, int colourCodes);
  void newLines(int count);
  void clearScreen(int bg);
  void clearToEol(int row, int col, int bg);
  void drawBox(int top, int left, int bottom, int right, int style, int borderFg, int borderBg,
               int fillFg, int fillBg, int fillChar, int shadow, std::string_view title,
               int titleFg, int titleBg);

  // The caller's copy (nothing in a local session); takes the carrier-lost
  // event afterwards.
  void sendToCaller(std::string_view bytes);
  // The local copy through the console device. The model of the caller's
  // screen takes it whether or not the sysop's display is on.
  void writeLocal(std::string_view bytes);
  // Moves the local cursor (and refreshes the sysop's terminal).
  void moveLocalCursor(int row, int col);

 private:
  DoorFramework& fw_;
};

}  // namespace alms
