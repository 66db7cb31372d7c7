// USERS.SYS: a 40-byte header and the caller's record, 258 bytes in all,
// read together with the PCBOARD.SYS beside it and the users file.
#include <array>

#include "common/basic_text.h"
#include "dropfile/day_number.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/pcboard_sys.h"
#include "dropfile/record_codec.h"
#include "dropfile/users_file.h"
#include "platform/dos_path.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace alms {

namespace {

// The whole file is one record, read and written as record 1. The 40-byte header and the caller's
// data share it.
constexpr std::size_t recordSize = 258;

constexpr RecordField headerMark{39, 1, Encoding::byte};
constexpr RecordField userName{40, 26, Encoding::text};
constexpr RecordField city{66, 25, Encoding::text};
constexpr RecordField dataPhone{104, 14, Encoding::text};
constexpr RecordField homePhone{118, 14, Encoding::text};
constexpr RecordField timeWritten{134, 6, Encoding::text};
constexpr RecordField expertMode{140, 1, Encoding::byte};
constexpr RecordField defaultProtocol{141, 1, Encoding::text};
constexpr RecordField securityLevel{145, 2, Encoding::int16};
constexpr RecordField timesOn{147, 2, Encoding::int16};
constexpr RecordField pageLength{149, 1, Encoding::byte};
constexpr RecordField uploads{150, 2, Encoding::int16};
constexpr RecordField downloads{152, 2, Encoding::int16};
constexpr RecordField userComment{158, 31, Encoding::text};
constexpr RecordField minutesToday{220, 2, Encoding::int16};
constexpr RecordField expirationDay{222, 2, Encoding::uint16};
constexpr RecordField kept16At250{250, 4, Encoding::int32};
constexpr RecordField messagesLeft{254, 4, Encoding::int32};
// Offsets 154, 226, 228, 232 and 236 are kept values that the record keeps as read.

constexpr std::array fields{
    headerMark, userName,        city,          dataPhone,     homePhone,   timeWritten,
    expertMode, defaultProtocol, securityLevel, timesOn,       pageLength,  uploads,
    downloads,  userComment,     minutesToday,  expirationDay, kept16At250, messagesLeft};
// Compilation stops if fieldsFit rejects the table. messagesLeft, 4 bytes at 254, ends exactly at
// 258.
static_assert(recordSize == 258 && fieldsFit(fields, recordSize));

void take(CallerSession& s, const std::string& record) {
  s.userName = trimBlanks(nulsToBlanks(getText(record, userName)));
  s.city = trimBlanks(nulsToBlanks(getText(record, city)));
  s.dataPhone = trimBlanks(getText(record, dataPhone));
  s.homePhone = trimBlanks(getText(record, homePhone));
  // A byte of 1 gives "Y"; every other value gives "N".
  s.expertMode = getNumber(record, expertMode) == 1 ? "Y" : "N";
  s.defaultProtocol = getText(record, defaultProtocol);
  s.securityLevel = getNumber(record, securityLevel);
  s.timesOn = static_cast<int16_t>(getNumber(record, timesOn));
  s.pageLength = static_cast<int16_t>(getNumber(record, pageLength));
  s.uploads = getNumber(record, uploads);
  s.downloads = getNumber(record, downloads);
  s.userComment = trimBlanks(nulsToBlanks(getText(record, userComment)));
  s.minutesToday = static_cast<int16_t>(getNumber(record, minutesToday));
  // Only the low 16 bits of the 32-bit field are kept in the session.
  s.messagesLeft = low16(getNumber(record, messagesLeft));
  // The whole record is kept so that updated can start from the bytes as read.
  s.kept.usersSysRecord = record;
}

// Starts from the record as read. userName, city, both phones, expertMode, timesOn and userComment
// are never put back, so their read bytes stay unchanged.
std::string updated(const CallerSession& s, const LocalTime& now, int location = 0) {
  std::string record = s.kept.usersSysRecord;
  // The header mark is set to 1 whatever was read.
  putNumber(record, headerMark, 1, location);
  // The write time comes from the now passed in, as hour and minute text.
  putText(record, timeWritten, hourMinuteText(now));
  putText(record, defaultProtocol, s.defaultProtocol);
  putNumber(record, securityLevel, s.securityLevel, location);
  putNumber(record, pageLength, s.pageLength, location);
  putNumber(record, uploads, low16(s.uploads), location);
  putNumber(record, downloads, low16(s.downloads), location);
  // The penalty is added in 64 bits so the sum cannot overflow before it is clamped. For example,
  // 30 minutes today with a penalty of -10, as a chat gives back, stores 20.
  putNumber(record, minutesToday, clampToInt16(int64_t{s.timePenalty} + s.minutesToday), location);
  // The yymmdd expiration text is stored as a day number.
  putNumber(record, expirationDay, dayNumberOfYymmdd(s.expirationDate), location);
  // Both hold 16-bit values in 32-bit fields: written sign-extended.
  putNumber(record, kept16At250, low16(getNumber(record, kept16At250)), location);
  // The session's 16-bit count is written into the 32-bit field.
  putNumber(record, messagesLeft, s.messagesLeft, location);
  return record;
}

}  // namespace

void readUsersSys(CallerSession& s, const DropFileContext& ctx) {
  // Must be set before readUsersFileRecord. users_file::take checks this type and then takes only
  // the three dates.
  s.dropFileType = DropFileType::usersSys;
  const std::string pcboardPath = resolveDosPath(pcboard_sys::pathBeside(s.dropFilePath), ctx.env);
  // A PCBOARD.SYS shorter than one record aborts the drop-file read rather than throwing a
  // Failure.
  if (fileSize(pcboardPath) < static_cast<long>(pcboard_sys::recordSize))
    throw DropFileAbort{DropFileAbort::Kind::pcboardSysUnreadable};
  pcboard_sys::take(s, readRecord(pcboardPath, pcboard_sys::recordSize, 1, place_code::pcboardSys));
  // PCBOARD.DAT supplies usersFilePath, which the users-file read on the next line needs.
  readPcboardDat(s, ctx);
  readUsersFileRecord(s, ctx);

  const std::string path = resolveDosPath(s.dropFilePath, ctx.env);
  // USERS.SYS has no "System File" check of its own: missing is a plain error.
  if (!fileExists(path)) throw Failure(error::fileNotFound, place_code::pcboardSys, s.dropFilePath);
  // The USERS.SYS read reuses the pcboardSys place code.
  take(s, readRecord(path, recordSize, 1, place_code::pcboardSys));
}

void writeUsersSys(const CallerSession& s, const DropFileContext& ctx) {
  // Writes in the order of the read: users file, then PCBOARD.SYS, then USERS.SYS. Each is built
  // from the session's current state.
  writeUsersFileRecord(s, ctx);
  writeRecord(resolveDosPath(pcboard_sys::pathBeside(s.dropFilePath), ctx.env),
              pcboard_sys::recordSize, 1, pcboard_sys::updated(s, place_code::writeBack),
              place_code::writeBack);
  // The clock's current time becomes the record's write-time stamp.
  writeRecord(resolveDosPath(s.dropFilePath, ctx.env), recordSize, 1,
              updated(s, ctx.clock.now(), place_code::writeBack), place_code::writeBack);
}

}  // namespace alms
