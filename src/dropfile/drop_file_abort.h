#pragma once
// The ends of a door run that a drop-file reader decides but does not show
// (readers never draw): the framework catches these and shows the screen.
#include <string>

namespace alms {

struct DropFileAbort {
  enum class Kind {
    missingSystemFile,     // "Error reading System File!!", then error 53 at placeCode
    pcboardSysUnreadable,  // "Error reading PCBOARD.SYS", then the program ends
    emptyRate,             // PCBOARD.SYS connect-rate field empty: ends silently
  };
  Kind kind;
  int placeCode = 0;
};

// Place codes of the missing-file report, by format.
namespace place_code {
inline constexpr int pcboardSys = 50, doorSys = 30, callInfo = 20, chainTxt = 130, dorInfo = 40,
                     sfDoors = 120, userInfo = 75, gtUser = 45, triBbs = 73, door32Sys = 32;
// Writing back: the drop file itself, and the caller's record in the BBS's users file.
inline constexpr int writeBack = 90, usersFileRecord = 91;
}  // namespace place_code

// Throws missingSystemFile when the (resolved) file does not exist.
void checkDropFile(const std::string& resolvedPath, int placeCode);

}  // namespace alms
