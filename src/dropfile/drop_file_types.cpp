/*
 * Picks a drop-file format from the path's name and runs that format's reader. The name table is
 * tried in its fixed order. The reader table is indexed by the DropFileType value.
 */
#include "dropfile/drop_files.h"

#include <array>
#include <stdexcept>
#include <string>

namespace alms {

namespace {

// endsWith needs the name at the very end of the path. inLast12 accepts the name anywhere in the
// path's last 12 characters.
enum class Match { endsWith, inLast12 };

struct TypeByName {
  std::string_view name;
  Match match;
  DropFileType type;
};

// Tried in this order, the first match wins: MYDOOR.SYS is a DOOR.SYS, and
// DORINFO1.DEF and DORINFO.DEF are both DORINFO files.
constexpr std::array<TypeByName, 11> kTypes = {{
    {"PCBOARD.SYS", Match::endsWith, DropFileType::pcboardSys},
    {"USERS.SYS", Match::endsWith, DropFileType::usersSys},
    {"DOOR.SYS", Match::endsWith, DropFileType::doorSys},
    {"CALLINFO.BBS", Match::endsWith, DropFileType::callInfo},
    {"CHAIN.TXT", Match::endsWith, DropFileType::chainTxt},
    {"DORINFO", Match::inLast12, DropFileType::dorInfo},
    {"SFDOORS.DAT", Match::endsWith, DropFileType::sfDoors},
    {"USERINFO.DAT", Match::endsWith, DropFileType::userInfo},
    {"GTUSER.BBS", Match::endsWith, DropFileType::gtUser},
    {"TRIBBS.SYS", Match::endsWith, DropFileType::triBbs},
    {"DOOR32.SYS", Match::endsWith, DropFileType::door32Sys},
}};

// Matching is case-sensitive, so callers must pass an upper-case path. "C:\WC\DORINFO1.DEF" keeps
// "DORINFO1.DEF", which contains "DORINFO".
bool matches(std::string_view path, const TypeByName& t) {
  if (t.match == Match::endsWith) return path.ends_with(t.name);
  const auto last12 = path.size() > 12 ? path.substr(path.size() - 12) : path;
  return last12.find(t.name) != std::string_view::npos;
}

}  // namespace

// An unmatched path gives none, which readDropFile refuses.
DropFileType dropFileTypeFor(std::string_view upperPath) {
  for (const TypeByName& t : kTypes) {
    if (matches(upperPath, t)) return t.type;
  }
  return DropFileType::none;
}

void readDropFile(DropFileType type, CallerSession& s, const DropFileContext& ctx) {
  using Reader = void (*)(CallerSession&, const DropFileContext&);
  // The entries must keep the enum's order: index 0 (none) is nullptr, and index 11 is DOOR32.SYS.
  // readPcboardDat is not in this table.
  constexpr std::array<Reader, 12> kReaders = {
      nullptr,     readPcboardSys, readUsersSys, readDoorSys, readCallInfo, readChainTxt,
      readDorInfo, readSfDoors,    readUserInfo, readGtUser,  readTriBbs,   readDoor32Sys,
  };
  const auto index = static_cast<int16_t>(type);
  // This rejects none and any cast value outside 1..11 before the nullptr slot could be called.
  if (index < 1 || index >= static_cast<int16_t>(kReaders.size()))
    throw std::invalid_argument("no drop-file reader for type " + std::to_string(index));
  kReaders[static_cast<std::size_t>(index)](s, ctx);
}

}  // namespace alms
