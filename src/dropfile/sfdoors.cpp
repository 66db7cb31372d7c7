/*
 * Reads and writes SFDOORS.DAT with the shared line-layout engine over a 33-line table.
 * readSfDoors first sets the values the file does not carry (local display, today's date, logon
 * now, one call), then lets readLayout overwrite fields from the lines. writeSfDoors renders the
 * same table back and replaces the file whole. Hooks derive extra session values; custom forms
 * write the inverse text.
 */
#include "dropfile/sfdoors.h"

#include "common/basic_text.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/logon_time.h"

namespace alms {

namespace {

using S = CallerSession;

// Seconds since midnight as hours ":" minutes without leading zeros: 32460 gives "9:1".
void logonTimeFromSeconds(S& s, const std::string& line) {
  const int32_t seconds = readInt32(line);
  // Example: 45000 seconds gives 45000 / 3600 = 12 and 45000 % 3600 / 60 = 30, so "12:30".
  s.logonTime = plainNumber(seconds / 3600) + ":" + plainNumber(seconds % 3600 / 60);
}

// The product is taken in double so it cannot wrap before toInt32 sees it. The result is
// discarded, so only toInt32's handling of an out-of-range value has any effect.
void checkTimesSixtyFits(S&, const std::string& line) {
  static_cast<void>(toInt32(readInt32(line) * 60.0));
}

const LineLayout kLayout{
    .maxLines = 33,
    .trim = LineTrim::blanksBothEnds,
    .kept = &KeptValues::lines,
    .rows = {
        {.line = 1, .take = Take::number, .field = &S::userRecord, .put = Put::number},
        {.line = 2, .take = Take::text, .field = &S::userName},
        {.line = 3, .take = Take::text, .field = &S::password},
        {.line = 4, .take = Take::text, .field = &S::firstName},
        {.line = 5,
         .take = Take::viaHook,
         .field = &S::baudRate,
         .put = Put::custom,
         .also =
             [](S& s, const std::string& l) {
               // A rate whose decimal value is 0 becomes "LOCAL"; any other text, such as "2400",
               // is kept as read.
               s.baudRate = readDecimal(l) == 0 ? std::string("LOCAL") : l;
             },
         .form =
             [](const S& s, const std::string&) {
               // The inverse of the read hook, so a local session writes "0" back.
               return s.baudRate == "LOCAL" ? std::string("0") : s.baudRate;
             }},
        {.line = 6, .take = Take::number, .field = &S::comPort, .put = Put::number},
        {.line = 7,
         .take = Take::number,
         .field = &S::minutesLeft,
         .put = Put::custom,
         .form = [](const S& s, const std::string&) { return plainNumber(s.minutesLeftNow); }},
        {.line = 8, .take = Take::keptInt32, .put = Put::kept},
        {.line = 9, .take = Take::kept, .put = Put::kept},
        {.line = 10,
         .take = Take::kept,
         .put = Put::kept,
         .also =
             [](S& s, const std::string& l) {
               // Matched case-insensitively. Any other text leaves both flags as they were rather
               // than clearing them, and the line itself is written back as read.
               if (upperAscii(l) == "TRUE") s.ansiMode = s.colourMode = true;
             }},
        {.line = 11, .take = Take::number, .field = &S::securityLevel, .put = Put::number},
        {.line = 12, .take = Take::number, .field = &S::uploads, .put = Put::number},
        {.line = 13, .take = Take::number, .field = &S::downloads, .put = Put::number},
        {.line = 14, .take = Take::number, .field = &S::timeAllowed, .put = Put::number},
        // logonMinute stays the door's start: only the text follows the file.
        {.line = 15, .take = Take::keptInt32, .put = Put::kept, .also = logonTimeFromSeconds},
        // Held as the line × 60, which must fit 32 bits; written back as the line's own number.
        {.line = 16, .take = Take::keptInt32, .put = Put::kept, .also = checkTimesSixtyFits},
        {.line = 17, .take = Take::kept, .put = Put::kept},
        {.line = 18, .take = Take::kept, .put = Put::kept},
        {.line = 19, .take = Take::kept, .put = Put::kept},
        {.line = 20, .take = Take::kept, .put = Put::kept},
        {.line = 21,
         .take = Take::viaHook,
         .field = &S::errorCorrected,
         .put = Put::custom,
         .also = [](S& s, const std::string& l) { s.errorCorrected = upperAscii(l) == "TRUE"; },
         .form =
             [](const S& s, const std::string&) {
               return std::string(s.errorCorrected ? "TRUE" : "FALSE");
             }},
        {.line = 22, .take = Take::kept, .put = Put::kept},
        {.line = 23, .take = Take::kept, .put = Put::kept},
        {.line = 24, .take = Take::number, .field = &S::nodeNumber, .put = Put::number},
        {.line = 25, .take = Take::keptInt32, .put = Put::kept},
        {.line = 26, .take = Take::number, .field = &S::filesToday, .put = Put::number},
        {.line = 27, .take = Take::number, .field = &S::dailyDownloadLimitKb, .put = Put::number},
        {.line = 28, .take = Take::number, .field = &S::dailyDownloadKb, .put = Put::number},
        {.line = 29, .take = Take::number, .field = &S::uploadKb, .put = Put::number},
        {.line = 30, .take = Take::number, .field = &S::downloadKb, .put = Put::number},
        {.line = 31, .take = Take::text, .field = &S::homePhone},
        {.line = 32, .take = Take::text, .field = &S::city},
        {.line = 33,
         .take = Take::kept,
         .put = Put::kept,
         .onlyWhenNotEmpty = true,
         .endsFileWhenEmpty = true},
    }};

}  // namespace

// The same table that the read and write functions use, exposed for other callers.
const LineLayout& sfDoorsLayout() { return kLayout; }

// The file is loaded before any session field is set, so a missing file aborts with the session
// untouched. The defaults are set before readLayout so that values from the file win.
void readSfDoors(CallerSession& s, const DropFileContext& ctx) {
  s.dropFileType = DropFileType::sfDoors;
  const auto lines =
      loadDropFileLines(s.dropFilePath, place_code::sfDoors, kLayout.maxLines, kLayout.trim, ctx);
  s.localDisplay = true;
  s.lastDateOn = shortDateText(ctx.clock.now());
  setLogonNow(s, ctx.clock);
  s.timesOn = 1;
  readLayout(kLayout, lines, s);
}

// The file is replaced whole with the layout's CR LF lines.
void writeSfDoors(const CallerSession& s, const DropFileContext& ctx) {
  storeDropFile(s.dropFilePath, writeLayout(kLayout, s), ctx);
}

}  // namespace alms
