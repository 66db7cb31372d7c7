/*
 * Reads and writes TRIBBS.SYS through the line-layout engine with an 18-line table read untrimmed.
 * Only the rows marked trimmed drop their blanks. readTriBbs sets defaults (local display, logon
 * now, one call, a fixed last-on date) before readLayout, so values from the file override them.
 * writeTriBbs renders the table and replaces the file.
 */
#include "dropfile/tribbs.h"

#include "common/basic_text.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/logon_time.h"

namespace alms {

namespace {

using S = CallerSession;

// The inverse of the "0" → "LOCAL" read mapping, shared by the rate rows 13 and 14.
std::string zeroWhenLocal(const std::string& rate) {
  return rate == "LOCAL" ? std::string("0") : rate;
}

const LineLayout kLayout{
    .maxLines = 18,
    .trim = LineTrim::none,
    .kept = &KeptValues::lines,
    .rows = {
        {.line = 1, .take = Take::number, .field = &S::userRecord, .put = Put::number},
        {.line = 2,
         .take = Take::text,
         .field = &S::userName,
         .also =
             [](S& s, const std::string& l) {
               // The first name is the text before the first blank, so "John Smith" gives "John".
               // A name with no blank leaves firstName unchanged.
               if (const auto blank = l.find(' '); blank != std::string::npos)
                 s.firstName = l.substr(0, blank);
             }},
        {.line = 3, .take = Take::text, .field = &S::password},
        {.line = 4, .take = Take::number, .field = &S::securityLevel, .put = Put::number},
        {.line = 5, .take = Take::text, .field = &S::expertMode, .trimmed = true},
        {.line = 6, .take = Take::flagY, .field = &S::ansiMode, .put = Put::yesNo, .trimmed = true},
        {.line = 7,
         .take = Take::number,
         .field = &S::minutesLeft,
         .put = Put::custom,
         .form = [](const S& s, const std::string&) { return plainNumber(s.minutesLeftNow); }},
        {.line = 8, .take = Take::text, .field = &S::homePhone},
        {.line = 9, .take = Take::text, .field = &S::city},
        {.line = 10, .take = Take::text, .field = &S::birthDate},
        {.line = 11, .take = Take::number, .field = &S::nodeNumber, .put = Put::number},
        {.line = 12, .take = Take::number, .field = &S::comPort, .put = Put::number},
        // Untrimmed: "0 " is a rate text, not the local "0".
        {.line = 13,
         .take = Take::viaHook,
         .field = &S::baudRate,
         .put = Put::custom,
         .also = [](S& s,
                    const std::string& l) { s.baudRate = l == "0" ? std::string("LOCAL") : l; },
         .form = [](const S& s, const std::string&) { return zeroWhenLocal(s.baudRate); }},
        {.line = 14,
         .take = Take::viaHook,
         .field = &S::lockedRate,
         .put = Put::custom,
         .also = [](S& s, const std::string& l) { s.lockedRate = l == "0" ? s.baudRate : l; },
         .form = [](const S& s, const std::string&) { return zeroWhenLocal(s.lockedRate); }},
        {.line = 15, .take = Take::kept, .put = Put::kept},
        {.line = 16,
         .take = Take::flagY,
         .field = &S::errorCorrected,
         .put = Put::yesNo,
         .trimmed = true},
        {.line = 17, .take = Take::kept, .put = Put::kept},  // BBS name
        {.line = 18, .take = Take::text, .field = &S::sysopName, .trimmed = true},
    }};

}  // namespace

// The same table the read and write functions use.
const LineLayout& triBbsLayout() { return kLayout; }

// The file is loaded before the session is touched, so a missing file aborts without changes. The
// defaults come before readLayout, so lines from the file take precedence.
void readTriBbs(CallerSession& s, const DropFileContext& ctx) {
  s.dropFileType = DropFileType::triBbs;
  const auto lines =
      loadDropFileLines(s.dropFilePath, place_code::triBbs, kLayout.maxLines, kLayout.trim, ctx);
  s.localDisplay = true;
  setLogonNow(s, ctx.clock);
  s.timesOn = 1;
  s.lastDateOn = "01-01-80";
  readLayout(kLayout, lines, s);
}

// Written through storeDropFile, which replaces the file whole instead of truncating it in place.
void writeTriBbs(const CallerSession& s, const DropFileContext& ctx) {
  storeDropFile(s.dropFilePath, writeLayout(kLayout, s), ctx);
}

}  // namespace alms
