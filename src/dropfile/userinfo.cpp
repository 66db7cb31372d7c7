#include "dropfile/userinfo.h"

#include "common/basic_text.h"
#include "dropfile/door_sys.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/logon_time.h"

namespace alms {

namespace {

using S = CallerSession;

// Every line is assigned, so a short file empties the values DOOR.SYS gave.
const LineLayout kLayout{
    .maxLines = 19,
    .trim = LineTrim::blanksBothEnds,
    .kept = &KeptValues::userInfoLines,
    .rows = {
        {.line = 1, .take = Take::text, .field = &S::userName},
        {.line = 2, .take = Take::text, .field = &S::baudRate},
        {.line = 3, .take = Take::kept, .put = Put::kept},
        // The same value as DOOR.SYS line 39, which it replaces.
        {.line = 4,
         .take = Take::kept,
         .put = Put::kept,
         .also = [](S& s, const std::string& l) { s.kept.lines[39] = l; }},
        {.line = 5,
         .take = Take::viaHook,
         .field = &S::errorCorrected,
         .put = Put::yesNo,
         .also = [](S& s, const std::string& l) { s.errorCorrected = l == "Y"; }},
        {.line = 6,
         .take = Take::kept,
         .put = Put::kept,
         .also = [](S& s, const std::string& l) { setLogonTime(s, leadingHourMinute(l)); }},
        {.line = 7, .take = Take::kept, .put = Put::kept},
        {.line = 8,
         .take = Take::number,
         .field = &S::minutesLeft,
         .put = Put::custom,
         .form = [](const S& s, const std::string&) { return plainNumber(s.minutesLeftNow); }},
        {.line = 9, .take = Take::kept, .put = Put::kept},
        {.line = 10, .take = Take::keptInt16, .put = Put::kept},
        {.line = 11, .take = Take::keptInt16, .put = Put::kept},
        {.line = 12, .take = Take::kept, .put = Put::kept},
        {.line = 13, .take = Take::keptInt16, .put = Put::kept},
        {.line = 14, .take = Take::kept, .put = Put::kept},
        {.line = 15, .take = Take::text, .field = &S::alias},
        {.line = 16, .take = Take::kept, .put = Put::kept},
        {.line = 17, .take = Take::keptInt32, .put = Put::kept},
        {.line = 18, .take = Take::keptInt32, .put = Put::kept},
        {.line = 19,
         .take = Take::text,
         .field = &S::lastNewFilesScan,
         .put = Put::custom,
         .form = [](const S& s, const std::string&) { return trimBlanks(s.lastNewFilesScan); }},
    }};

}  // namespace

const LineLayout& userInfoLayout() { return kLayout; }

std::string doorSysBeside(std::string_view userInfoPath) {
  // Drops exactly the last 12 characters, the length of "USERINFO.DAT", whatever they are. For
  // example, "C:\BBS\USERINFO.DAT" has 19 characters, so keep is 7 and the result is
  // "C:\BBS\DOOR.SYS". A path of 12 characters or fewer keeps nothing and gives "DOOR.SYS".
  const std::size_t keep = userInfoPath.size() > 12 ? userInfoPath.size() - 12 : 0;
  return std::string(userInfoPath.substr(0, keep)) + "DOOR.SYS";
}

void readUserInfo(CallerSession& s, const DropFileContext& ctx) {
  // writeBack picks writeUserInfo by this type.
  s.dropFileType = DropFileType::userInfo;
  readDoorSysFile(doorSysBeside(s.dropFilePath), s, ctx);
  readLayout(
      kLayout,
      loadDropFileLines(s.dropFilePath, place_code::userInfo, kLayout.maxLines, kLayout.trim, ctx),
      s);
}

void writeUserInfo(const CallerSession& s, const DropFileContext& ctx) {
  // Only USERINFO.DAT is stored; the DOOR.SYS read beside it is not written here.
  storeDropFile(s.dropFilePath, writeLayout(kLayout, s), ctx);
}

}  // namespace alms
