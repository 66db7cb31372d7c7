/*
 * Draws the sysop's status line on rows 24-25 of the local screen and acts on the sysop's function
 * keys. Each drawing first opens the whole screen and blanks rows 24-25. It then writes cells at
 * fixed columns, and closeStatusRows narrows the window back to rows 1-23 and restores the
 * caller's colour and the cursor that Output tracks. refreshStatus recomputes the session clock
 * before it checks localDisplay, so the clock stays current while nothing is shown. The status
 * line and the help line share the same rows, and helpLineShown_ tells which of them is up.
 * handleSysopKey looks a key code up in a fixed table and runs the action that changes the session
 * and redraws.
 */
#include "frame/console.h"

#include <array>
#include <string>

#include "common/basic_text.h"
#include "frame/output.h"
#include "frame/session_end.h"

namespace alms {
namespace {

constexpr uint8_t kStatusAttr = 0x70;    // black on white
constexpr uint8_t kNodeAttr = 0x4E;      // yellow on red
constexpr uint8_t kExitMarkAttr = 0xF0;  // blinking black on white
constexpr uint8_t kTextAttr = 0x0F;      // the caller area's colour afterwards
// Row 23 is the caller area's last row; rows 24 and 25 hold the status line or the help line.
constexpr int kStatusRow = 24, kSecondRow = 25, kLastCallerRow = 23;

// Codes 24-27 are put as single cells to label the arrow keys in the help line.
constexpr char kUp = 24, kDown = 25, kRight = 26, kLeft = 27;

// Only these drop file types show and change the exit mark, and only they get the ALT-N/ALT-X help
// line.
bool isPcboardType(DropFileType type) {
  return type == DropFileType::pcboardSys || type == DropFileType::usersSys;
}

// Halves and rounds toward minus infinity, also for negatives. floorHalf(-3) = -((3+1)/2) = -2,
// where -3/2 would give -1. A product text wider than 79 columns makes the argument negative.
int floorHalf(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

std::string nodeText(int16_t node) {
  std::string text = plainNumber(node);
  // A one-digit node gets a trailing blank: node 7 gives "7 " and node 12 gives "12". A negative
  // node also counts as below 10.
  if (node < 10) text += ' ';
  return text;
}

// A count ending at column 73: four places from 70 above 999, else three
// from 71.
// Right-aligned to end at column 73 whatever the width, so five digits
// never run into the exit mark or the clock.
void putMinutes(TextScreen& screen, int row, int minutes) {
  const int width = minutes > 999 ? 4 : 3;
  std::string text = plainNumber(minutes);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  // Starting at 74 minus the length puts the last digit at column 73. For example, 42 becomes "
  // 42" at column 71, and 12345 starts at column 69.
  screen.putCells(row, 74 - static_cast<int>(text.size()), text, kStatusAttr);
}

std::string withThousands(long value) {
  std::string digits = plainNumber(value);
  // Inserts a comma every three digits from the right and stops before a minus sign. 1234567 gets
  // a comma at i=4 and then i=1, giving "1,234,567". For -123, i=1 stops because digits[0] is '-'.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0 && digits[i - 1] != '-'; i -= 3)
    digits.insert(static_cast<size_t>(i), ",");
  return digits;
}

// Below 10 in the number form with blanks; above, in as many places as it
// takes, with a thousands comma from 1,000.
std::string timesOnText(int16_t timesOn) {
  if (timesOn < 10) return numberText(timesOn);
  return withThousands(timesOn);
}

std::string flagMark(bool on) { return on ? "Y" : "N"; }

// Rows 24-25 become writable and blank, ready for the status or help line.
void openStatusRows(TextScreen& screen) {
  // The window normally ends at row 23; it is widened to all rows before rows 24-25 are cleared
  // and written.
  screen.setWindow(1, TextScreen::kRows);
  screen.clearRows(kStatusRow, kSecondRow, kStatusAttr);
}

}  // namespace

// Rows 24-25 protected again; the caller area's colour and cursor back.
void Console::closeStatusRows() {
  TextScreen& screen = local_.screen();
  screen.setWindow(1, kLastCallerRow);
  screen.setAttribute(kTextAttr);
  // Drawing moved the local cursor; it goes back to the position Output keeps for the caller's
  // area.
  const Position cursor = output_.cursor();
  screen.moveCursor(cursor.row, cursor.col);
  screen.showCursor(true);
  local_.refresh();
}

void Console::changeTime(int minutes) {
  // Summed in 64 bits and clamped to int16 so repeated presses cannot wrap. The up arrow passes
  // -5: a penalty of 0 becomes -5, which gives the caller five more minutes left.
  session_.timePenalty = clampToInt16(int64_t{session_.timePenalty} + minutes);
  refreshStatus();
}

void Console::changeLevel(int step) {
  // No bound is applied to the level here; the redraw shows the new value.
  session_.securityLevel += step;
  refreshStatus();
}

// F3, F4, F7: the switch flips and the help line shows its new mark.
void Console::toggleSwitch(bool& on) {
  on = !on;
  // Clearing the flag first makes toggleHelpLine draw the help line rather than hide it, so the
  // new Y/N is shown.
  helpLineShown_ = false;
  toggleHelpLine();
}

void Console::toggleExitMark(const char* mark) {
  CallerSession& s = session_;
  // Pressing the same letter again puts a blank back, and the other letter replaces it. Other drop
  // file types keep their mark but still get a redraw.
  if (isPcboardType(s.dropFileType)) s.exitMark = s.exitMark == mark ? " " : mark;
  if (s.localDisplay) refreshStatus();
}

void Console::toggleLocalDisplay() {
  CallerSession& s = session_;
  TextScreen& screen = local_.screen();
  // The model of the caller's screen stays as it is: only the showing stops,
  // and when it starts again the sysop sees the caller's screen at once.
  if (s.localDisplay) {
    s.localDisplay = false;
    local_.setShown(false);
    return;
  }
  s.localDisplay = true;
  local_.setShown(true);
  screen.clearRows(kStatusRow, kSecondRow, kStatusAttr);
  // The attribute and the window are set back for the caller area before the status line is drawn
  // over rows 24-25.
  screen.setAttribute(0x07);
  screen.setWindow(1, kLastCallerRow);
  screen.moveCursor(1, 1);
  refreshStatus();
}

void Console::updateSessionClock() {
  CallerSession& s = session_;
  int now = minuteOfDay(clock_.now());
  // A time before the door's start means midnight has passed. Start 1430 (23:50) with now 10
  // becomes 1450, which is 20 minutes in the door.
  if (now < live_.doorStartMinute) now += 1440;
  live_.minutesInDoor = static_cast<int16_t>(now - live_.doorStartMinute);
  int used = now - s.logonMinute;
  // Same wrap past midnight for the minutes since logon.
  if (used < 0) used += 1440;
  s.minutesUsed = static_cast<int16_t>(used);
  // Minutes left are the allowance minus the penalty minus the door's minutes, floored at 0 and
  // clamped to int16. For example, 60 - (-5) - 20 = 45.
  const int64_t left = int64_t{s.minutesLeft} - s.timePenalty - live_.minutesInDoor;
  s.minutesLeftNow = clampToInt16(left < 0 ? 0 : left);
}

void Console::refreshStatus() {
  updateSessionClock();
  CallerSession& s = session_;
  // The clock above is updated even with the display off; only the drawing is skipped.
  if (!s.localDisplay) return;

  TextScreen& screen = local_.screen();
  screen.showCursor(false);
  openStatusRows(screen);
  // The status line now covers any help line that was on these rows.
  helpLineShown_ = false;

  const std::string node = nodeText(s.nodeNumber);
  screen.putCells(kStatusRow, 1, node, kNodeAttr);
  int col = 1 + static_cast<int>(node.size());
  // The E error-correction mark is shown only for a remote caller.
  const bool corrected = !s.localOnly && s.errorCorrected;
  const std::string caller = "(" + s.baudRate + (corrected ? "E" : "") + ") " + s.userName;
  screen.putCells(kStatusRow, col, caller, kStatusAttr);
  col += static_cast<int>(caller.size());
  const std::string product = live_.productName + live_.productVersion;
  int productCol = floorHalf(79 - static_cast<int>(product.size()));
  // The product is centred in 79 columns unless the caller text already reaches that column. A
  // 20-character product starts at floorHalf(59) = 29. If the caller text ends past that column,
  // the product moves to leave two blank columns after it.
  if (col > productCol) productCol = col + 2;
  screen.putCells(kStatusRow, productCol, product, kStatusAttr);
  putMinutes(screen, kStatusRow, s.minutesUsed);
  // Column 74 falls between the minutes, which end at column 73, and the logon time, which starts
  // at 75.
  if (isPcboardType(s.dropFileType)) screen.putCells(kStatusRow, 74, s.exitMark, kExitMarkAttr);
  screen.putCells(kStatusRow, 75, s.logonTime, kStatusAttr);

  screen.putCells(kSecondRow, 1, s.ansiMode ? "G" : "A", kStatusAttr);
  screen.putCells(kSecondRow, 3, "(" + s.lastDateOn + ")  ", kStatusAttr);
  screen.putCells(kSecondRow, 15, "Sec(0)=" + plainNumber(s.securityLevel), kStatusAttr);
  screen.putCells(kSecondRow, 27,
                  "Times On=" + timesOnText(s.timesOn) + "  Up:Dn=" + numberText(s.uploads) + ":" +
                      numberText(s.downloads),
                  kStatusAttr);
  screen.putCells(kSecondRow, 60, "HOME=Help", kStatusAttr);
  // Minutes left are right-aligned to column 73 in the same way as minutes used on the row above.
  putMinutes(screen, kSecondRow, s.minutesLeftNow);
  screen.putCells(kSecondRow, 75, hourMinuteText(clock_.now()), kStatusAttr);

  closeStatusRows();
}

void Console::toggleHelpLine() {
  CallerSession& s = session_;
  if (helpLineShown_) {
    helpLineShown_ = false;
    // Hiding the help line means drawing the status line over it.
    if (s.localDisplay) refreshStatus();
    return;
  }
  helpLineShown_ = true;
  // With the display off, only the flag flips; nothing is drawn until the display returns.
  if (!s.localDisplay) return;

  TextScreen& screen = local_.screen();
  openStatusRows(screen);
  const std::string node = nodeText(s.nodeNumber);
  screen.putCells(kStatusRow, 1, node, kNodeAttr);
  std::string keys;
  // The ALT-N and ALT-X listed here are codes 0x3100 and 0x2D00 in the key table, which toggle the
  // exit mark.
  if (isPcboardType(s.dropFileType)) {
    keys = std::string("ALT-N = NEXT   ALT-X = DOS    ") + kUp + " = Time+   " + kDown +
           " = Time-   " + kRight + " = Level+   " + kLeft + " = Level-";
  } else {
    keys = std::string(" ") + kUp + " = Add Time     " + kDown + " = Subtract Time     " + kRight +
           " = Add Level     " + kLeft + " = Subtract Level ";
  }
  screen.putCells(kStatusRow, 1 + static_cast<int>(node.size()), keys, kStatusAttr);
  screen.putCells(kSecondRow, 1,
                  "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat",
                  kStatusAttr);
  // Each Y or N is written into the blank between the brackets of the template above: columns 12,
  // 24 and 47.
  screen.putCells(kSecondRow, 12, flagMark(s.printerOn), kStatusAttr);
  screen.putCells(kSecondRow, 24, flagMark(s.pageBell), kStatusAttr);
  screen.putCells(kSecondRow, 47, flagMark(s.callerAlarm), kStatusAttr);
  closeStatusRows();
}

bool Console::handleSysopKey(uint16_t code) {
  struct SysopKey {
    uint16_t code;
    void (*act)(Console&);
  };
  // The sysop's keys by PC key code (scan code × 256 for extended keys).
  static constexpr std::array<SysopKey, 14> kSysopKeys = {{
      {0x4800, [](Console& c) { c.changeTime(-5); }},
      {0x5000, [](Console& c) { c.changeTime(5); }},
      {0x4D00, [](Console& c) { c.changeLevel(1); }},
      {0x4B00, [](Console& c) { c.changeLevel(-1); }},
      {0x4700, [](Console& c) { c.toggleHelpLine(); }},
      {0x3D00, [](Console& c) { c.toggleSwitch(c.session_.printerOn); }},
      {0x3E00, [](Console& c) { c.toggleSwitch(c.session_.pageBell); }},
      {0x4100, [](Console& c) { c.toggleSwitch(c.session_.callerAlarm); }},
      {0x3F00, [](Console& c) { c.breaks_.sysopShell(); }},
      {0x4400, [](Console& c) { c.breaks_.sysopChat(); }},
      {0x4200, [](Console& c) { c.ending_.endSession(SessionEnd::Mode::goodbye); }},
      {0x4300, [](Console& c) { c.toggleLocalDisplay(); }},
      {0x2D00, [](Console& c) { c.toggleExitMark("X"); }},
      {0x3100, [](Console& c) { c.toggleExitMark("N"); }},
  }};
  // The first entry whose code matches runs. A false return tells Input the key was not a sysop
  // key. The lambdas capture nothing, so they convert to the plain function pointers the constexpr
  // table needs.
  for (const SysopKey& key : kSysopKeys) {
    if (key.code == code) {
      key.act(*this);
      return true;
    }
  }
  return false;
}

}  // namespace alms
