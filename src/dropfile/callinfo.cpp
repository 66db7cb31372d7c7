/*
 * Describes CALLINFO.BBS as a LineLayout of up to 36 lines trimmed of blanks at both ends. Each
 * row says how one line is read into CallerSession and how it is written back; lines with no
 * session field are held in KeptValues::lines. readCallInfo loads the file with this layout,
 * presets node 1 and afterwards marks the display local. writeCallInfo builds the lines from the
 * session with the same layout and stores them at the drop file's path.
 */
#include "dropfile/callinfo.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/basic_text.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/logon_time.h"

namespace alms {

namespace {

using S = CallerSession;

struct RateCode {
  std::string_view code, rate;
};
constexpr std::array<RateCode, 6> kRates = {{
    {"0", "2400"},
    {"1", "300"},
    {"2", "1200"},
    {"3", "9600"},
    {"4", "19200"},
    {"5", "LOCAL"},
}};

// An unknown code leaves the rate empty (a remote session).
void rateFromCode(S& s, const std::string& line) {
  // Cleared first, so a code outside the table, "6" say, leaves an empty rate rather than a rate
  // set earlier.
  s.baudRate.clear();
  for (const RateCode& r : kRates) {
    if (line == r.code) s.baudRate = r.rate;
  }
}

// A rate the table has no code for goes back as the code that was read.
std::string codeOfRate(const S& s, const std::string& kept) {
  for (const RateCode& r : kRates) {
    // The session's rate maps back to its digit: "9600" is written as "3".
    if (s.baudRate == r.rate) return std::string(r.code);
  }
  return kept;
}

constexpr std::array<std::string_view, 4> kComPorts = {"COM1", "COM2", "COM3", "COM4"};

// "COM1" or "COM1:" .. "COM4:"; anything else, an empty line too, is local.
void comPortFromLine(S& s, const std::string& line) {
  s.comPort = 0;
  for (std::size_t i = 0; i < kComPorts.size(); ++i) {
    // Exact, case-sensitive match: "COM3:" gives port 3, while "com3" leaves port 0.
    if (line == kComPorts[i] || line == std::string(kComPorts[i]) + ":")
      s.comPort = static_cast<int16_t>(i + 1);
  }
  if (s.comPort == 0) s.baudRate = "LOCAL";
}

// "03/15/93 ..." -> "03-15-93".
void lastDateFromLine(S& s, const std::string& line) {
  // The first eight characters are the date; a shorter line is taken whole.
  std::string date = line.substr(0, std::min<std::size_t>(line.size(), 8));
  std::replace(date.begin(), date.end(), '/', '-');
  s.lastDateOn = date;
}

const LineLayout kLayout{
    .maxLines = 36,
    .trim = LineTrim::blanksBothEnds,
    .kept = &KeptValues::lines,
    .rows = {
        {.line = 1, .take = Take::text, .field = &S::userName},
        {.line = 2,
         .take = Take::kept,
         .put = Put::custom,
         .also = rateFromCode,
         .form = codeOfRate},
        {.line = 3, .take = Take::text, .field = &S::city},
        {.line = 4, .take = Take::number, .field = &S::securityLevel, .put = Put::number},
        {.line = 5,
         .take = Take::number,
         .field = &S::minutesLeft,
         .put = Put::custom,
         .form = [](const S& s, const std::string&) { return plainNumber(s.minutesLeftNow); }},
        {.line = 6,
         .take = Take::text,
         .field = &S::graphicsText,
         .also = [](S& s, const std::string& l) { s.colourMode = l == "COLOR"; }},
        {.line = 7, .take = Take::text, .field = &S::password},
        {.line = 8, .take = Take::number, .field = &S::userRecord, .put = Put::number},
        {.line = 9, .take = Take::number, .field = &S::minutesUsed, .put = Put::number},
        {.line = 10, .take = Take::kept, .put = Put::kept},
        {.line = 11,
         .take = Take::kept,
         .put = Put::kept,
         .also = [](S& s, const std::string& l) { setLogonTime(s, leadingHourMinute(l)); }},
        {.line = 12, .take = Take::kept, .put = Put::kept},
        {.line = 13, .take = Take::number, .field = &S::filesToday, .put = Put::number},
        {.line = 14, .take = Take::number, .field = &S::dailyDownloadLimitKb, .put = Put::number},
        {.line = 15, .take = Take::number, .field = &S::dailyDownloadKb, .put = Put::number},
        {.line = 16, .take = Take::keptInt32, .put = Put::kept},
        {.line = 17, .take = Take::text, .field = &S::homePhone},
        {.line = 18, .take = Take::kept, .put = Put::kept, .also = lastDateFromLine},
        {.line = 19, .take = Take::text, .field = &S::expertMode},
        {.line = 20, .take = Take::text, .field = &S::defaultProtocol},
        {.line = 21, .take = Take::text, .field = &S::lastNewFilesScan},
        {.line = 22, .take = Take::number, .field = &S::timesOn, .put = Put::number},
        {.line = 23, .take = Take::number, .field = &S::pageLength, .put = Put::number},
        {.line = 24, .take = Take::kept, .put = Put::kept},
        {.line = 25, .take = Take::number, .field = &S::uploads, .put = Put::number},
        {.line = 26, .take = Take::number, .field = &S::downloads, .put = Put::number},
        {.line = 27, .take = Take::kept, .put = Put::kept},
        // Lines 28 and 29 come after line 2: either may still make the session local.
        {.line = 28,
         .take = Take::kept,
         .put = Put::kept,
         .also =
             [](S& s, const std::string& l) {
               if (upperAscii(l) == "LOCAL") s.baudRate = "LOCAL";
             }},
        {.line = 29, .take = Take::text, .field = &S::comPortText, .also = comPortFromLine},
        {.line = 30, .take = Take::text, .field = &S::birthDate},
        // Lines 31 to 36 are newer additions that older BBSes leave out.
        {.line = 31, .take = Take::text, .field = &S::lockedRate, .onlyWhenNotEmpty = true},
        {.line = 32, .take = Take::kept, .put = Put::kept, .onlyWhenNotEmpty = true},
        {.line = 33,
         .take = Take::kept,
         .put = Put::kept,
         .onlyWhenNotEmpty = true,
         .also =
             [](S& s, const std::string& l) {
               if (l.find("MNP") != std::string::npos) s.errorCorrected = true;
             }},
        {.line = 34, .take = Take::kept, .put = Put::kept, .onlyWhenNotEmpty = true},
        {.line = 35,
         .take = Take::number,
         .field = &S::nodeNumber,
         .put = Put::number,
         .onlyWhenNotEmpty = true,
         .also =
             [](S& s, const std::string&) {
               if (s.nodeNumber <= 0) s.nodeNumber = 1;
             }},
        {.line = 36, .take = Take::kept, .put = Put::kept, .onlyWhenNotEmpty = true},
    }};

}  // namespace

const LineLayout& callInfoLayout() { return kLayout; }

void readCallInfo(CallerSession& s, const DropFileContext& ctx) {
  s.dropFileType = DropFileType::callInfo;
  s.nodeNumber = 1;
  readLayout(
      kLayout,
      loadDropFileLines(s.dropFilePath, place_code::callInfo, kLayout.maxLines, kLayout.trim, ctx),
      s);
  // Set after reading, so no row can turn the local display off.
  s.localDisplay = true;
}

void writeCallInfo(const CallerSession& s, const DropFileContext& ctx) {
  // Writing uses the same table as reading, so each row's read and write rules stay together.
  storeDropFile(s.dropFilePath, writeLayout(kLayout, s), ctx);
}

}  // namespace alms
