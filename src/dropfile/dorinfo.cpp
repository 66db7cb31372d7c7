/*
 * Reads and writes DORINFOx.DEF through a 13-line table. readDorInfo runs the table, then takes
 * the node from the file name and fills the values the format lacks: locked rate, logon time,
 * times on and last date. writeDorInfo rebuilds the file from the same table and the kept lines.
 */
#include "dropfile/dorinfo.h"

#include <array>

#include "common/basic_text.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/logon_time.h"

namespace alms {

namespace {

using S = CallerSession;

// Only exact, colon-less names match; "COM1:" is no match here.
constexpr std::array<const char*, 4> kComPorts = {"COM1", "COM2", "COM3", "COM4"};

// COM0 is the local console; an unknown name still means port 1.
void comPortFromLine(S& s, const std::string& line) {
  // Port 1 is the default, even for COM0 and unknown names. COM0 differs only in setting the rate
  // to LOCAL, and "COM3" gives port 3.
  s.comPort = 1;
  if (line == "COM0") s.baudRate = "LOCAL";
  for (std::size_t i = 0; i < kComPorts.size(); ++i) {
    if (line == kComPorts[i]) s.comPort = static_cast<int16_t>(i + 1);
  }
}

// "2400 BAUD,N,8,1" gives "2400"; a line without a blank gives no rate.
void rateFromLine(S& s, const std::string& line) {
  // The rate is the text before the first blank. With no blank, the rate is left as it was.
  if (const auto blank = line.find(' '); blank != std::string::npos)
    s.baudRate = line.substr(0, blank);
}

const LineLayout kLayout{
    .maxLines = 13,
    .trim = LineTrim::blanksBothEnds,
    .kept = &KeptValues::lines,
    .rows = {
        {.line = 1, .take = Take::kept, .put = Put::keptTrimmed},  // BBS name
        {.line = 2, .take = Take::kept, .put = Put::kept},         // sysop's first name
        {.line = 3, .take = Take::kept, .put = Put::kept},         // sysop's last name
        {.line = 4,
         .take = Take::text,
         .field = &S::comPortText,
         .put = Put::custom,
         .also = comPortFromLine,
         .form =
             [](const S& s, const std::string&) {
               // A local-only session is written as COM0, whatever port text was read.
               return s.localOnly ? std::string("COM0") : s.comPortText;
             }},
        {.line = 5, .take = Take::kept, .put = Put::kept, .also = rateFromLine},
        {.line = 6, .take = Take::kept, .put = Put::kept},
        {.line = 7, .take = Take::text, .field = &S::firstName},
        {.line = 8,
         .take = Take::text,
         .field = &S::lastName,
         .also = [](S& s, const std::string&) { s.userName = s.firstName + " " + s.lastName; }},
        {.line = 9, .take = Take::text, .field = &S::city},
        {.line = 10,
         .take = Take::text,
         .field = &S::graphicsText,
         .also = [](S& s, const std::string& l) { s.colourMode = trimLeftBlanks(l) != "0"; }},
        {.line = 11, .take = Take::number, .field = &S::securityLevel, .put = Put::signedNumber},
        {.line = 12,
         .take = Take::number,
         .field = &S::minutesLeft,
         .put = Put::custom,
         .form = [](const S& s, const std::string&) { return signedNumber(s.minutesLeftNow); }},
        {.line = 13, .take = Take::kept, .put = Put::kept, .endsFileWhenEmpty = true},
    }};

}  // namespace

const LineLayout& dorInfoLayout() { return kLayout; }

int16_t dorInfoNode(std::string_view dropFilePath) {
  const std::string_view last12 =
      dropFilePath.size() > 12 ? dropFilePath.substr(dropFilePath.size() - 12) : dropFilePath;
  // Index 7 is the 8th character. "C:\WC\DORINFO3.DEF" keeps "DORINFO3.DEF", whose index 7 is '3'.
  const int16_t node = last12.size() >= 8 ? readInt16(last12.substr(7, 1)) : int16_t{0};
  // A zero or negative reading, including a path shorter than 8 characters, gives node 1.
  return node > 0 ? node : int16_t{1};
}

void readDorInfo(CallerSession& s, const DropFileContext& ctx) {
  s.dropFileType = DropFileType::dorInfo;
  readLayout(
      kLayout,
      loadDropFileLines(s.dropFilePath, place_code::dorInfo, kLayout.maxLines, kLayout.trim, ctx),
      s);
  // The node comes from the path and is set after the table runs.
  s.nodeNumber = dorInfoNode(s.dropFilePath);
  s.lockedRate = s.baudRate;
  setLogonNow(s, ctx.clock);
  s.timesOn = 1;
  // The format has no last-call date, so a fixed one is set.
  s.lastDateOn = "01-01-80";
  s.localDisplay = true;
}

void writeDorInfo(const CallerSession& s, const DropFileContext& ctx) {
  storeDropFile(s.dropFilePath, writeLayout(kLayout, s), ctx);
}

}  // namespace alms
