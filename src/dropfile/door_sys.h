#pragma once
// DOOR.SYS (type 3), also read beside USERINFO.DAT (type 8).
#include <string>

#include "dropfile/drop_file_context.h"
#include "dropfile/line_layout.h"

namespace alms {

const LineLayout& doorSysLayout();

// Reads a DOOR.SYS at the given DOS path into the session, without setting
// dropFileType; a missing file aborts with the DOOR.SYS place code.
void readDoorSysFile(const std::string& dosPath, CallerSession& s, const DropFileContext& ctx);

}  // namespace alms
