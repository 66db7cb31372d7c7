#pragma once
// PCBOARD.SYS: the node's 128-byte record, read by both PCBoard drop-file
// types (PCBOARD.SYS itself, and the one beside USERS.SYS).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "dropfile/caller_session.h"
#include "dropfile/record_codec.h"

namespace alms {

namespace pcboard_sys {

inline constexpr std::size_t recordSize = 128;

// "-1" / " 0" switches.
inline constexpr RecordField localDisplay{0, 2, Encoding::text};
inline constexpr RecordField printerOn{2, 2, Encoding::text};
inline constexpr RecordField pageBell{4, 2, Encoding::text};
inline constexpr RecordField callerAlarm{6, 2, Encoding::text};
inline constexpr RecordField exitMark{8, 1, Encoding::text};
inline constexpr RecordField errorCorrected{9, 2, Encoding::text};
inline constexpr RecordField graphics{11, 1, Encoding::text};
inline constexpr RecordField keptCharacter{12, 1, Encoding::text};
inline constexpr RecordField baudRate{18, 5, Encoding::text};
inline constexpr RecordField userRecord{23, 2, Encoding::int16};
inline constexpr RecordField firstName{25, 15, Encoding::text};
inline constexpr RecordField logonMinute{52, 2, Encoding::int16};
inline constexpr RecordField minutesUsed{54, 2, Encoding::int16};
inline constexpr RecordField logonTime{56, 5, Encoding::text};
inline constexpr RecordField downloadLimitK{63, 2, Encoding::int16};
inline constexpr RecordField keptFour{80, 4, Encoding::text};
inline constexpr RecordField userName{84, 25, Encoding::text};
inline constexpr RecordField minutesLeft{109, 2, Encoding::int16};
inline constexpr RecordField nodeNumber{111, 1, Encoding::byte};
inline constexpr RecordField comPort{125, 1, Encoding::text};

inline constexpr std::array fields{
    localDisplay,   printerOn, pageBell,   callerAlarm, exitMark,    errorCorrected, graphics,
    keptCharacter,  baudRate,  userRecord, firstName,   logonMinute, minutesUsed,    logonTime,
    downloadLimitK, keptFour,  userName,   minutesLeft, nodeNumber,  comPort};
static_assert(recordSize == 128 && fieldsFit(fields, recordSize));

// Takes the record's fields into the session in table order and keeps the
// record. Type 2 (s.dropFileType) skips minutes used, the kept four
// characters and the name. An empty connect rate throws DropFileAbort.
void take(CallerSession& s, const std::string& record);

// The kept record with the session's current state in the write-back fields;
// the kept four characters at 80 only for type 1.
std::string updated(const CallerSession& s, int location = 0);

// The PCBOARD.SYS that sits beside a USERS.SYS path: its last 9 characters
// replaced by "PCBOARD.SYS".
std::string pathBeside(std::string_view usersSysPath);

}  // namespace pcboard_sys

}  // namespace alms
