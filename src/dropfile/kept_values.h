#pragma once
// Values of a drop file that the door only keeps to write back: kept text
// lines by line number, and the binary records of the PCBoard formats.
#include <cstdint>
#include <map>
#include <string>

namespace alms {

struct KeptValues {
  // Kept lines of the text format being read, by line number.
  std::map<int, std::string> lines;
  // USERINFO.DAT's own kept lines (DOOR.SYS is read first into `lines`).
  std::map<int, std::string> userInfoLines;
  // PCBoard records as read (128, 400 and 258 bytes).
  std::string pcboardSysRecord;
  std::string usersFileRecord;
  std::string usersSysRecord;
};

}  // namespace alms
