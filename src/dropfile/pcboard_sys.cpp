/*
 * Reads the node's fixed 128-byte PCBoard record into the session and keeps the raw bytes, so the
 * write-back copies that kept record and overwrites only the fields the door may change. Every
 * byte the door does not own therefore goes back unchanged. readPcboardSys then reads PCBOARD.DAT,
 * which sets usersFilePath before readUsersFileRecord runs. writePcboardSys writes the users file
 * record first and then the rebuilt PCBOARD.SYS record.
 */
#include "dropfile/pcboard_sys.h"

#include "common/basic_text.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/users_file.h"
#include "platform/dos_path.h"
#include "platform/files.h"

namespace alms {

namespace pcboard_sys {

namespace {

// A switch is "-1" when on and " 0" when off.
bool switchValue(const std::string& record, const RecordField& f) {
  // Only the exact two bytes "-1" count as on; " 0", "0 " or "1 " are all off.
  return getText(record, f) == "-1";
}
// Always two characters, so each switch fills its field without padding.
std::string switchText(bool on) { return on ? "-1" : " 0"; }

// Only the first character counts: "2" gives 2, while a blank, a letter or empty text gives 0.
int16_t digitValue(const std::string& text) {
  const char c = text.empty() ? ' ' : text[0];
  return (c >= '0' && c <= '9') ? static_cast<int16_t>(c - '0') : int16_t{0};
}

}  // namespace

// The connect rate is checked first. When it is empty it is still stored (as empty) and the abort
// is thrown before any other field is touched.
void take(CallerSession& s, const std::string& record) {
  const bool fullRecord = s.dropFileType != DropFileType::usersSys;
  s.baudRate = upperAscii(trimBlanks(getText(record, baudRate)));
  if (s.baudRate.empty()) throw DropFileAbort{DropFileAbort::Kind::emptyRate};

  s.localDisplay = switchValue(record, localDisplay);
  s.printerOn = switchValue(record, printerOn);
  s.pageBell = switchValue(record, pageBell);
  s.callerAlarm = switchValue(record, callerAlarm);
  s.exitMark = trimBlanks(getText(record, exitMark));
  s.errorCorrected = switchValue(record, errorCorrected);
  // Only an exact "Y" turns graphics on, and the text is normalised to "Y" or "N" so the
  // write-back never echoes other bytes.
  const bool graphicsOn = getText(record, graphics) == "Y";
  s.graphicsText = graphicsOn ? "Y" : "N";
  s.colourMode = graphicsOn;
  s.userRecord = static_cast<int16_t>(getNumber(record, userRecord));
  s.firstName = trimBlanks(getText(record, firstName));
  s.logonMinute = static_cast<int16_t>(getNumber(record, logonMinute));
  if (fullRecord) s.minutesUsed = static_cast<int16_t>(getNumber(record, minutesUsed));
  s.logonTime = getText(record, logonTime);
  // The record holds the limit in K as int16, so at most 32767 × 1024 = 33553408 bytes, which fits
  // int32.
  s.downloadLimitBytes = getNumber(record, downloadLimitK) * 1024;
  if (fullRecord) s.userName = trimBlanks(getText(record, userName));
  s.minutesLeft = static_cast<int16_t>(getNumber(record, minutesLeft));
  s.nodeNumber = static_cast<int16_t>(getNumber(record, nodeNumber));
  s.comPort = digitValue(getText(record, comPort));
  // Stored last, so a record that throws partway through (for example on an empty rate) is never
  // kept.
  s.kept.pcboardSysRecord = record;
}

// Works on a copy of the kept record. A value that does not fit throws Failure at the location,
// and the session's kept record stays as it was.
std::string updated(const CallerSession& s, int location) {
  std::string record = s.kept.pcboardSysRecord;
  putText(record, localDisplay, switchText(s.localDisplay));
  putText(record, printerOn, switchText(s.printerOn));
  putText(record, pageBell, switchText(s.pageBell));
  putText(record, callerAlarm, switchText(s.callerAlarm));
  // The live remaining time (minutesLeftNow) is written, not the minutesLeft value read at start.
  putNumber(record, minutesLeft, s.minutesLeftNow, location);
  // Whole K only: the BBS counts the limit in K.
  putNumber(record, downloadLimitK, s.downloadLimitBytes / 1024, location);
  putNumber(record, minutesUsed, s.minutesUsed, location);
  putText(record, graphics, s.graphicsText);
  putText(record, exitMark, s.exitMark);
  // Trimming and re-padding moves the text left: "  AB" is written back as "AB  ".
  if (s.dropFileType != DropFileType::usersSys)
    putText(record, keptFour, trimBlanks(getText(record, keptFour)));
  return record;
}

// "C:\PCB\USERS.SYS" gives "C:\PCB\PCBOARD.SYS"; a path of 9 characters or fewer gives just
// "PCBOARD.SYS".
std::string pathBeside(std::string_view usersSysPath) {
  const std::size_t keep = usersSysPath.size() > 9 ? usersSysPath.size() - 9 : 0;
  return std::string(usersSysPath.substr(0, keep)) + "PCBOARD.SYS";
}

}  // namespace pcboard_sys

// The type is set before take, so the full record (minutes used, name) is read. The order matters:
// readPcboardDat derives its path from dropFileType and dropFilePath.
void readPcboardSys(CallerSession& s, const DropFileContext& ctx) {
  s.dropFileType = DropFileType::pcboardSys;
  const std::string path = resolveDosPath(s.dropFilePath, ctx.env);
  checkDropFile(path, place_code::pcboardSys);
  pcboard_sys::take(s, readRecord(path, pcboard_sys::recordSize, 1, place_code::pcboardSys));
  readPcboardDat(s, ctx);
  readUsersFileRecord(s, ctx);
}

// The users file record is written before PCBOARD.SYS; both writes use the write-back location for
// failures.
void writePcboardSys(const CallerSession& s, const DropFileContext& ctx) {
  writeUsersFileRecord(s, ctx);
  const std::string record = pcboard_sys::updated(s, place_code::writeBack);
  writeRecord(resolveDosPath(s.dropFilePath, ctx.env), pcboard_sys::recordSize, 1, record,
              place_code::writeBack);
}

}  // namespace alms
