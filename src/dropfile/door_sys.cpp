/*
 * Reads and writes DOOR.SYS through one 52-line table. Each row says how its line fills a session
 * field or the kept map, and, for rows with a put rule, how the line is written again.
 * readDoorSysFile takes any path, so a reader for another format can use it on a DOOR.SYS beside
 * its own file. readDoorSys sets the type and reads the session's own path. writeDoorSys builds
 * the text from the same table.
 */
#include "dropfile/door_sys.h"

#include <array>

#include "common/basic_text.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/logon_time.h"

namespace alms {

namespace {

using S = CallerSession;

// Only an exact match counts. Case, spacing and the colon must all be as listed.
constexpr std::array<const char*, 4> kComPorts = {"COM1:", "COM2:", "COM3:", "COM4:"};

// "COM1:".."COM4:" give the port; anything else (COM0:, "COM1" without the
// colon) means no port, a local session.
void comPortFromLine(S& s, const std::string& line) {
  // The port is reset to 0 first, so text that matches no entry leaves the session local.
  s.comPort = 0;
  for (std::size_t i = 0; i < kComPorts.size(); ++i) {
    if (line == kComPorts[i]) s.comPort = static_cast<int16_t>(i + 1);
  }
  if (s.comPort == 0) s.baudRate = "LOCAL";
}

// 03/15/93 -> 03-15-93: characters 1-2, 4-5 and the last two.
void lastDateFromLine(S& s, const std::string& line) {
  // A start past the end gives an empty part, and substr clips n, so short lines never throw.
  auto part = [&](std::size_t from, std::size_t n) {
    return from < line.size() ? line.substr(from, n) : std::string();
  };
  // "03/15/93" gives "03", "15" and the part from index 6, "93", which makes "03-15-93". A line
  // shorter than 2 characters takes its last part from index 0, and an empty line gives "--".
  s.lastDateOn =
      part(0, 2) + "-" + part(3, 2) + "-" + part(line.size() < 2 ? 0 : line.size() - 2, 2);
}

const LineLayout kLayout{
    .maxLines = 52,
    .trim = LineTrim::blanksBothEnds,
    .kept = &KeptValues::lines,
    .rows = {
        // Line 2 sets the rate before line 1, which may then make it LOCAL.
        {.line = 2,
         .take = Take::kept,
         .put = Put::kept,
         .also = [](S& s, const std::string& l) { s.baudRate = l; }},
        {.line = 1, .take = Take::text, .field = &S::comPortText, .also = comPortFromLine},
        {.line = 3, .take = Take::keptInt32, .put = Put::kept},
        {.line = 4, .take = Take::number, .field = &S::nodeNumber, .put = Put::number},
        {.line = 5, .take = Take::text, .field = &S::lockedRate},
        {.line = 6, .take = Take::flagY, .field = &S::localDisplay, .put = Put::yesNo},
        {.line = 7, .take = Take::flagY, .field = &S::printerOn, .put = Put::yesNo},
        {.line = 8, .take = Take::flagY, .field = &S::pageBell, .put = Put::yesNo},
        {.line = 9, .take = Take::flagY, .field = &S::callerAlarm, .put = Put::yesNo},
        {.line = 10, .take = Take::text, .field = &S::userName},
        {.line = 11, .take = Take::text, .field = &S::city},
        {.line = 12, .take = Take::text, .field = &S::homePhone},
        {.line = 13, .take = Take::text, .field = &S::dataPhone},
        {.line = 14, .take = Take::text, .field = &S::password},
        {.line = 15, .take = Take::number, .field = &S::securityLevel, .put = Put::number},
        {.line = 16, .take = Take::number, .field = &S::timesOn, .put = Put::number},
        {.line = 17, .take = Take::viaHook, .field = &S::lastDateOn, .also = lastDateFromLine},
        {.line = 18, .take = Take::kept, .put = Put::kept},  // seconds left
        {.line = 19,
         .take = Take::number,
         .field = &S::minutesLeft,
         .put = Put::custom,
         .form = [](const S& s, const std::string&) { return plainNumber(s.minutesLeftNow); }},
        {.line = 20,
         .take = Take::text,
         .field = &S::graphicsText,
         .also = [](S& s, const std::string& l) { s.colourMode = l == "GR"; }},
        {.line = 21, .take = Take::number, .field = &S::pageLength, .put = Put::number},
        {.line = 22, .take = Take::text, .field = &S::expertMode},
        {.line = 23, .take = Take::kept, .put = Put::kept},
        {.line = 24, .take = Take::kept, .put = Put::keptLeftTrimmed},
        {.line = 25, .take = Take::text, .field = &S::expirationDate},
        {.line = 26, .take = Take::number, .field = &S::userRecord, .put = Put::number},
        {.line = 27, .take = Take::text, .field = &S::defaultProtocol},
        {.line = 28, .take = Take::number, .field = &S::uploads, .put = Put::number},
        {.line = 29, .take = Take::number, .field = &S::downloads, .put = Put::number},
        {.line = 30, .take = Take::number, .field = &S::dailyDownloadKb, .put = Put::number},
        {.line = 31, .take = Take::number, .field = &S::dailyDownloadLimitKb, .put = Put::number},
        {.line = 32, .take = Take::text, .field = &S::birthDate},
        // Older BBSes write 32 or 33 lines; an empty kept line ends the file again.
        {.line = 33, .take = Take::kept, .put = Put::kept, .endsFileWhenEmpty = true},
        {.line = 34, .take = Take::kept, .put = Put::kept, .endsFileWhenEmpty = true},
        {.line = 35, .take = Take::kept, .put = Put::kept},
        {.line = 36, .take = Take::text, .field = &S::alias},
        {.line = 37, .take = Take::kept, .put = Put::kept},
        {.line = 38,
         .take = Take::viaHook,
         .field = &S::errorCorrected,
         .put = Put::yesNo,
         .also = [](S& s, const std::string& l) { s.errorCorrected = l == "Y"; }},
        {.line = 39, .take = Take::kept, .put = Put::kept},  // USERINFO.DAT line 4 replaces it
        {.line = 40, .take = Take::kept, .put = Put::kept},
        {.line = 41, .take = Take::keptInt32, .put = Put::kept},
        {.line = 42, .take = Take::keptInt32, .put = Put::kept},
        {.line = 43, .take = Take::text, .field = &S::lastNewFilesScan},
        {.line = 44,
         .take = Take::viaHook,
         .field = &S::logonTime,
         .also = [](S& s, const std::string& l) { setLogonTime(s, l); }},
        {.line = 45, .take = Take::kept, .put = Put::kept},
        {.line = 46, .take = Take::keptInt32, .put = Put::kept},
        {.line = 47, .take = Take::number, .field = &S::filesToday, .put = Put::number},
        {.line = 48, .take = Take::number, .field = &S::uploadKb, .put = Put::number},
        {.line = 49, .take = Take::number, .field = &S::downloadKb, .put = Put::number},
        {.line = 50, .take = Take::text, .field = &S::userComment},
        {.line = 51, .take = Take::keptInt32, .put = Put::kept},
        {.line = 52, .take = Take::number, .field = &S::messagesLeft, .put = Put::number},
    }};

}  // namespace

// Returns the single static table that both reading and writing use.
const LineLayout& doorSysLayout() { return kLayout; }

void readDoorSysFile(const std::string& dosPath, CallerSession& s, const DropFileContext& ctx) {
  readLayout(kLayout,
             loadDropFileLines(dosPath, place_code::doorSys, kLayout.maxLines, kLayout.trim, ctx),
             s);
  if (s.logonTime.empty()) setLogonNow(s, ctx.clock);
}

void readDoorSys(CallerSession& s, const DropFileContext& ctx) {
  s.dropFileType = DropFileType::doorSys;
  readDoorSysFile(s.dropFilePath, s, ctx);
}

void writeDoorSys(const CallerSession& s, const DropFileContext& ctx) {
  // writeLayout produces the whole CRLF-separated text, and storeDropFile writes it at the
  // session's drop-file path.
  storeDropFile(s.dropFilePath, writeLayout(kLayout, s), ctx);
}

}  // namespace alms
