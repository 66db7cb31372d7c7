#pragma once
// The drop-file formats: the type chosen from the path, the readers that
// fill the session record, and the write-back at the end of the session.
#include <cstdint>
#include <string_view>

#include "dropfile/caller_session.h"
#include "dropfile/drop_file_context.h"

namespace alms {

// The type by the end of the (upper-case) path, tried in the fixed order;
// none when nothing matches.
DropFileType dropFileTypeFor(std::string_view upperPath);

// Each reader sets dropFileType first and reads session.dropFilePath
// (resolved through the DOS-name resolver). Missing files throw
// DropFileAbort; numbers out of range and other run-time errors throw Failure.
void readPcboardSys(CallerSession& s, const DropFileContext& ctx);
void readUsersSys(CallerSession& s, const DropFileContext& ctx);
void readPcboardDat(CallerSession& s, const DropFileContext& ctx);
void readDoorSys(CallerSession& s, const DropFileContext& ctx);  // type 3
void readCallInfo(CallerSession& s, const DropFileContext& ctx);
void readChainTxt(CallerSession& s, const DropFileContext& ctx);
void readDorInfo(CallerSession& s, const DropFileContext& ctx);
void readSfDoors(CallerSession& s, const DropFileContext& ctx);
// Type 8: DOOR.SYS beside it first, then USERINFO.DAT.
void readUserInfo(CallerSession& s, const DropFileContext& ctx);
// comPort and nodeNumber come from the configuration before this runs.
void readGtUser(CallerSession& s, const DropFileContext& ctx);
void readTriBbs(CallerSession& s, const DropFileContext& ctx);
// Type 11: also the caller line's comm type and descriptor; never written back.
void readDoor32Sys(CallerSession& s, const DropFileContext& ctx);

// Runs the reader for session.dropFileType's path type (the type table).
void readDropFile(DropFileType type, CallerSession& s, const DropFileContext& ctx);

// Writes the caller's state back in the drop file's own format. Returns
// false when dropFileType is none of the types (the caller shows the error
// screen); CHAIN.TXT, GTUSER.BBS and DOOR32.SYS write nothing and return true.
bool writeBack(CallerSession& s, const DropFileContext& ctx);

void writePcboardSys(const CallerSession& s, const DropFileContext& ctx);
void writeUsersSys(const CallerSession& s, const DropFileContext& ctx);
void writeDoorSys(const CallerSession& s, const DropFileContext& ctx);
void writeCallInfo(const CallerSession& s, const DropFileContext& ctx);
void writeDorInfo(const CallerSession& s, const DropFileContext& ctx);
void writeSfDoors(const CallerSession& s, const DropFileContext& ctx);
void writeUserInfo(const CallerSession& s, const DropFileContext& ctx);
void writeTriBbs(const CallerSession& s, const DropFileContext& ctx);

}  // namespace alms
