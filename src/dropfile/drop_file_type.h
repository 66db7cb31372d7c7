#pragma once
// The drop-file formats the door reads, numbered as the BBS set-ups of old
// named them (1 PCBOARD.SYS … 11 DOOR32.SYS).
#include <cstdint>

namespace alms {

enum class DropFileType : int16_t {
  none = 0,
  pcboardSys,
  usersSys,
  doorSys,
  callInfo,
  chainTxt,
  dorInfo,
  sfDoors,
  userInfo,
  gtUser,
  triBbs,
  door32Sys,
};

}  // namespace alms
