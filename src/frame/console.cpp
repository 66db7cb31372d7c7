#include "frame/console.h"

#include <array>
#include <string>

#include "common/basic_text.h"
#include "frame/framework.h"

namespace alms {
namespace {

constexpr uint8_t kStatusAttr = 0x70;    // black on white
constexpr uint8_t kNodeAttr = 0x4E;      // yellow on red
constexpr uint8_t kExitMarkAttr = 0xF0;  // blinking black on white
constexpr uint8_t kTextAttr = 0x0F;      // the caller area's colour afterwards
constexpr int kStatusRow = 24, kSecondRow = 25, kLastCallerRow = 23;

constexpr char kUp = 24, kDown = 25, kRight = 26, kLeft = 27;

bool isPcboardType(DropFileType type) {
  return type == DropFileType::pcboardSys || type == DropFileType::usersSys;
}

int floorHalf(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

std::string nodeText(int16_t node) {
  std::string text = plainNumber(node);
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
  screen.putCells(row, 74 - static_cast<int>(text.size()), text, kStatusAttr);
}

std::string withThousands(long value) {
  std::string digits = plainNumber(value);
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
  screen.setWindow(1, TextScreen::kRows);
  screen.clearRows(kStatusRow, kSecondRow, kStatusAttr);
}

// Rows 24-25 protected again; the caller area's colour and cursor back.
void closeStatusRows(DoorFramework& fw) {
  TextScreen& screen = fw.local.screen();
  screen.setWindow(1, kLastCallerRow);
  screen.setAttribute(kTextAttr);
  screen.moveCursor(fw.state.cursorRow, fw.state.cursorCol);
  screen.showCursor(true);
  fw.local.refresh();
}

void changeTime(DoorFramework& fw, int minutes) {
  fw.session.timePenalty = clampToInt16(int64_t{fw.session.timePenalty} + minutes);
  fw.console.refreshStatus();
}

void changeLevel(DoorFramework& fw, int step) {
  fw.session.securityLevel += step;
  fw.console.refreshStatus();
}

// F3, F4, F7: the switch flips and the help line shows its new mark.
void toggleSwitch(DoorFramework& fw, bool& on) {
  on = !on;
  fw.state.helpLineShown = false;
  fw.console.toggleHelpLine();
}

void toggleExitMark(DoorFramework& fw, const char* mark) {
  CallerSession& s = fw.session;
  if (isPcboardType(s.dropFileType)) s.exitMark = s.exitMark == mark ? " " : mark;
  if (s.localDisplay) fw.console.refreshStatus();
}

void toggleLocalDisplay(DoorFramework& fw) {
  CallerSession& s = fw.session;
  TextScreen& screen = fw.local.screen();
  // The model of the caller's screen stays as it is: only the showing stops,
  // and when it starts again the sysop sees the caller's screen at once.
  if (s.localDisplay) {
    s.localDisplay = false;
    fw.local.setShown(false);
    return;
  }
  s.localDisplay = true;
  fw.local.setShown(true);
  screen.clearRows(kStatusRow, kSecondRow, kStatusAttr);
  screen.setAttribute(0x07);
  screen.setWindow(1, kLastCallerRow);
  screen.moveCursor(1, 1);
  fw.console.refreshStatus();
}

struct SysopKey {
  uint16_t code;
  void (*act)(DoorFramework&);
};

// The sysop's keys by PC key code (scan code × 256 for extended keys).
constexpr std::array<SysopKey, 14> kSysopKeys = {{
    {0x4800, [](DoorFramework& fw) { changeTime(fw, -5); }},
    {0x5000, [](DoorFramework& fw) { changeTime(fw, 5); }},
    {0x4D00, [](DoorFramework& fw) { changeLevel(fw, 1); }},
    {0x4B00, [](DoorFramework& fw) { changeLevel(fw, -1); }},
    {0x4700, [](DoorFramework& fw) { fw.console.toggleHelpLine(); }},
    {0x3D00, [](DoorFramework& fw) { toggleSwitch(fw, fw.session.printerOn); }},
    {0x3E00, [](DoorFramework& fw) { toggleSwitch(fw, fw.session.pageBell); }},
    {0x4100, [](DoorFramework& fw) { toggleSwitch(fw, fw.session.callerAlarm); }},
    {0x3F00, [](DoorFramework& fw) { fw.chatShell.sysopShell(); }},
    {0x4400, [](DoorFramework& fw) { fw.chatShell.sysopChat(); }},
    {0x4200, [](DoorFramework& fw) { fw.ending.endSession(SessionEnd::Mode::goodbye); }},
    {0x4300, [](DoorFramework& fw) { toggleLocalDisplay(fw); }},
    {0x2D00, [](DoorFramework& fw) { toggleExitMark(fw, "X"); }},
    {0x3100, [](DoorFramework& fw) { toggleExitMark(fw, "N"); }},
}};

}  // namespace

void Console::updateSessionClock() {
  CallerSession& s = fw_.session;
  int now = minuteOfDay(fw_.clock.now());
  if (now < fw_.live.doorStartMinute) now += 1440;
  fw_.live.minutesInDoor = static_cast<int16_t>(now - fw_.live.doorStartMinute);
  int used = now - s.logonMinute;
  if (used < 0) used += 1440;
  s.minutesUsed = static_cast<int16_t>(used);
  const int64_t left = int64_t{s.minutesLeft} - s.timePenalty - fw_.live.minutesInDoor;
  s.minutesLeftNow = clampToInt16(left < 0 ? 0 : left);
}

void Console::refreshStatus() {
  updateSessionClock();
  CallerSession& s = fw_.session;
  if (!s.localDisplay) return;

  TextScreen& screen = fw_.local.screen();
  screen.showCursor(false);
  openStatusRows(screen);
  fw_.state.helpLineShown = false;

  const std::string node = nodeText(s.nodeNumber);
  screen.putCells(kStatusRow, 1, node, kNodeAttr);
  int col = 1 + static_cast<int>(node.size());
  const bool corrected = !s.localOnly && s.errorCorrected;
  const std::string caller = "(" + s.baudRate + (corrected ? "E" : "") + ") " + s.userName;
  screen.putCells(kStatusRow, col, caller, kStatusAttr);
  col += static_cast<int>(caller.size());
  const std::string product = fw_.live.productName + fw_.live.productVersion;
  int productCol = floorHalf(79 - static_cast<int>(product.size()));
  if (col > productCol) productCol = col + 2;
  screen.putCells(kStatusRow, productCol, product, kStatusAttr);
  putMinutes(screen, kStatusRow, s.minutesUsed);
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
  putMinutes(screen, kSecondRow, s.minutesLeftNow);
  screen.putCells(kSecondRow, 75, hourMinuteText(fw_.clock.now()), kStatusAttr);

  closeStatusRows(fw_);
}

void Console::toggleHelpLine() {
  CallerSession& s = fw_.session;
  FrameState& st = fw_.state;
  if (st.helpLineShown) {
    st.helpLineShown = false;
    if (s.localDisplay) refreshStatus();
    return;
  }
  st.helpLineShown = true;
  if (!s.localDisplay) return;

  TextScreen& screen = fw_.local.screen();
  openStatusRows(screen);
  const std::string node = nodeText(s.nodeNumber);
  screen.putCells(kStatusRow, 1, node, kNodeAttr);
  std::string keys;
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
  screen.putCells(kSecondRow, 12, flagMark(s.printerOn), kStatusAttr);
  screen.putCells(kSecondRow, 24, flagMark(s.pageBell), kStatusAttr);
  screen.putCells(kSecondRow, 47, flagMark(s.callerAlarm), kStatusAttr);
  closeStatusRows(fw_);
}

bool Console::handleSysopKey(uint16_t code) {
  for (const SysopKey& key : kSysopKeys) {
    if (key.code == code) {
      key.act(fw_);
      return true;
    }
  }
  return false;
}

}  // namespace alms
