#pragma once
// The PCBoard users file: fixed 400-byte records, the caller's at
// `userRecord`, found through PCBOARD.DAT line 29 (`usersFilePath`).
#include <array>
#include <cstddef>

#include "dropfile/caller_session.h"
#include "dropfile/drop_file_context.h"
#include "dropfile/record_codec.h"

namespace alms {

namespace users_file {

inline constexpr std::size_t recordSize = 400;

inline constexpr RecordField city{25, 24, Encoding::text};
inline constexpr RecordField dataPhone{61, 13, Encoding::text};
inline constexpr RecordField homePhone{74, 13, Encoding::text};
inline constexpr RecordField lastDateOn{87, 6, Encoding::text};  // yymmdd
inline constexpr RecordField expertMode{98, 1, Encoding::text};
inline constexpr RecordField defaultProtocol{99, 1, Encoding::text};
inline constexpr RecordField lastNewFilesScan{101, 6, Encoding::text};
inline constexpr RecordField securityLevel{107, 1, Encoding::byte};
inline constexpr RecordField timesOn{108, 2, Encoding::int16};
inline constexpr RecordField pageLength{110, 1, Encoding::byte};
inline constexpr RecordField uploads{111, 2, Encoding::int16};
inline constexpr RecordField downloads{113, 2, Encoding::int16};
inline constexpr RecordField userComment{123, 30, Encoding::text};
inline constexpr RecordField expirationDate{185, 6, Encoding::text};  // yymmdd

inline constexpr std::array fields{
    city,          dataPhone, homePhone,  lastDateOn, expertMode, defaultProtocol, lastNewFilesScan,
    securityLevel, timesOn,   pageLength, uploads,    downloads,  userComment,     expirationDate};
static_assert(recordSize == 400 && fieldsFit(fields, recordSize));

// Takes the fields for the session's type (type 1 all of them, type 2 the
// three dates) and keeps the record.
void take(CallerSession& s, const std::string& record);
// The kept record with the session's current state in every field above.
// A security level or page length beyond a byte throws Failure(6).
std::string updated(const CallerSession& s, int location = 0);

}  // namespace users_file

// Record `userRecord` of the file at `usersFilePath`: a missing file throws
// Failure(53), record 0 Failure(63).
void readUsersFileRecord(CallerSession& s, const DropFileContext& ctx);
void writeUsersFileRecord(const CallerSession& s, const DropFileContext& ctx);

}  // namespace alms
