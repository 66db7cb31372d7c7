#include "dropfile/users_file.h"

#include "common/basic_text.h"
#include "dropfile/day_number.h"
#include "dropfile/drop_file_abort.h"
#include "platform/dos_path.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace alms {

namespace users_file {

void take(CallerSession& s, const std::string& record) {
  s.lastDateOn = yymmddToMmDdYy(getText(record, lastDateOn));
  s.lastNewFilesScan = getText(record, lastNewFilesScan);
  s.expirationDate = getText(record, expirationDate);
  if (s.dropFileType != DropFileType::usersSys) {
    s.city = trimBlanks(getText(record, city));
    s.dataPhone = trimBlanks(getText(record, dataPhone));
    s.homePhone = trimBlanks(getText(record, homePhone));
    s.expertMode = getText(record, expertMode);
    s.defaultProtocol = getText(record, defaultProtocol);
    s.securityLevel = getNumber(record, securityLevel);
    s.timesOn = static_cast<int16_t>(getNumber(record, timesOn));
    s.pageLength = static_cast<int16_t>(getNumber(record, pageLength));
    s.uploads = getNumber(record, uploads);
    s.downloads = getNumber(record, downloads);
    s.userComment = getText(record, userComment);
  }
  s.kept.usersFileRecord = record;
}

std::string updated(const CallerSession& s, int location) {
  std::string record = s.kept.usersFileRecord;
  putText(record, city, s.city);
  putText(record, dataPhone, s.dataPhone);
  putText(record, homePhone, s.homePhone);
  putText(record, expertMode, s.expertMode);
  putText(record, defaultProtocol, s.defaultProtocol);
  putText(record, lastNewFilesScan, s.lastNewFilesScan);
  putNumber(record, securityLevel, s.securityLevel, location);
  putNumber(record, timesOn, s.timesOn, location);
  putNumber(record, pageLength, s.pageLength, location);
  putNumber(record, uploads, low16(s.uploads), location);
  putNumber(record, downloads, low16(s.downloads), location);
  putText(record, userComment, s.userComment);
  putText(record, expirationDate, s.expirationDate);
  // A blank or broken date read as "--" or the like; reshaping it would put
  // dashes into the BBS's record, so the bytes read stay.
  if (isWholeShortDate(s.lastDateOn)) putText(record, lastDateOn, mmDdYyToYymmdd(s.lastDateOn));
  return record;
}

}  // namespace users_file

namespace {

// DOS ignores blanks after a file name; PCBOARD.DAT lines are kept whole.
std::string usersFileOnDisk(const CallerSession& s, const DropFileContext& ctx) {
  return resolveDosPath(trimBlanks(s.usersFilePath), ctx.env);
}

}  // namespace

void readUsersFileRecord(CallerSession& s, const DropFileContext& ctx) {
  const std::string path = usersFileOnDisk(s, ctx);
  if (!fileExists(path)) throw Failure(error::fileNotFound, 0, s.usersFilePath);
  if (s.userRecord < 1) throw Failure(error::badRecordNumber, 0, s.usersFilePath);
  // A record the file does not hold whole would come back as the caller's
  // and be written into the BBS's file as a new, mostly empty user.
  const long needed = static_cast<long>(users_file::recordSize) * s.userRecord;
  if (fileSize(path) < needed) throw Failure(error::badRecordNumber, 0, s.usersFilePath);
  users_file::take(s, readRecord(path, users_file::recordSize, s.userRecord));
}

void writeUsersFileRecord(const CallerSession& s, const DropFileContext& ctx) {
  const std::string record = users_file::updated(s, place_code::usersFileRecord);
  if (s.userRecord < 1)
    throw Failure(error::badRecordNumber, place_code::usersFileRecord, s.usersFilePath);
  writeRecord(usersFileOnDisk(s, ctx), users_file::recordSize, s.userRecord, record,
              place_code::usersFileRecord);
}

}  // namespace alms
