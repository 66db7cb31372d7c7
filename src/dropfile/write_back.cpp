// The end of a door run: the caller's state goes back into the drop file
// that start-up read, in its own format.
#include "dropfile/drop_files.h"

namespace alms {

bool writeBack(CallerSession& s, const DropFileContext& ctx) {
  switch (s.dropFileType) {
    case dropfile_type::pcboardSys:
      writePcboardSys(s, ctx);
      return true;
    case dropfile_type::usersSys:
      writeUsersSys(s, ctx);
      return true;
    case dropfile_type::doorSys:
      writeDoorSys(s, ctx);
      return true;
    case dropfile_type::callInfo:
      writeCallInfo(s, ctx);
      return true;
    case dropfile_type::dorInfo:
      writeDorInfo(s, ctx);
      return true;
    case dropfile_type::sfDoors:
      writeSfDoors(s, ctx);
      return true;
    case dropfile_type::userInfo:
      writeUserInfo(s, ctx);
      return true;
    case dropfile_type::triBbs:
      writeTriBbs(s, ctx);
      return true;
    // The BBS reads nothing back from these.
    case dropfile_type::chainTxt:
    case dropfile_type::gtUser:
    case dropfile_type::door32Sys:
      return true;
    default:
      return false;
  }
}

}  // namespace alms
