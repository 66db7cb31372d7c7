// The end of a door run: the caller's state goes back into the drop file
// that start-up read, in its own format.
#include "dropfile/drop_files.h"

namespace alms {

bool writeBack(CallerSession& s, const DropFileContext& ctx) {
  switch (s.dropFileType) {
    case DropFileType::pcboardSys:
      writePcboardSys(s, ctx);
      return true;
    case DropFileType::usersSys:
      writeUsersSys(s, ctx);
      return true;
    case DropFileType::doorSys:
      writeDoorSys(s, ctx);
      return true;
    case DropFileType::callInfo:
      writeCallInfo(s, ctx);
      return true;
    case DropFileType::dorInfo:
      writeDorInfo(s, ctx);
      return true;
    case DropFileType::sfDoors:
      writeSfDoors(s, ctx);
      return true;
    case DropFileType::userInfo:
      writeUserInfo(s, ctx);
      return true;
    case DropFileType::triBbs:
      writeTriBbs(s, ctx);
      return true;
    // The BBS reads nothing back from these.
    case DropFileType::chainTxt:
    case DropFileType::gtUser:
    case DropFileType::door32Sys:
      return true;
    default:
      return false;
  }
}

}  // namespace alms
