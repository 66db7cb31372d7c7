#include "dropfile/drop_files.h"

#include <array>
#include <stdexcept>
#include <string>

namespace alms {

namespace {

enum class Match { endsWith, inLast12 };

struct TypeByName {
  std::string_view name;
  Match match;
  int16_t type;
};

// Tried in this order, the first match wins: MYDOOR.SYS is a DOOR.SYS, and
// DORINFO1.DEF and DORINFO.DEF are both DORINFO files.
constexpr std::array<TypeByName, 11> kTypes = {{
    {"PCBOARD.SYS", Match::endsWith, dropfile_type::pcboardSys},
    {"USERS.SYS", Match::endsWith, dropfile_type::usersSys},
    {"DOOR.SYS", Match::endsWith, dropfile_type::doorSys},
    {"CALLINFO.BBS", Match::endsWith, dropfile_type::callInfo},
    {"CHAIN.TXT", Match::endsWith, dropfile_type::chainTxt},
    {"DORINFO", Match::inLast12, dropfile_type::dorInfo},
    {"SFDOORS.DAT", Match::endsWith, dropfile_type::sfDoors},
    {"USERINFO.DAT", Match::endsWith, dropfile_type::userInfo},
    {"GTUSER.BBS", Match::endsWith, dropfile_type::gtUser},
    {"TRIBBS.SYS", Match::endsWith, dropfile_type::triBbs},
    {"DOOR32.SYS", Match::endsWith, dropfile_type::door32Sys},
}};

bool matches(std::string_view path, const TypeByName& t) {
  if (t.match == Match::endsWith) return path.ends_with(t.name);
  const auto last12 = path.size() > 12 ? path.substr(path.size() - 12) : path;
  return last12.find(t.name) != std::string_view::npos;
}

}  // namespace

int16_t dropFileTypeFor(std::string_view upperPath) {
  for (const TypeByName& t : kTypes) {
    if (matches(upperPath, t)) return t.type;
  }
  return dropfile_type::none;
}

void readDropFile(int16_t type, CallerSession& s, const DropFileContext& ctx) {
  using Reader = void (*)(CallerSession&, const DropFileContext&);
  constexpr std::array<Reader, 12> kReaders = {
      nullptr,     readPcboardSys, readUsersSys, readDoorSys, readCallInfo, readChainTxt,
      readDorInfo, readSfDoors,    readUserInfo, readGtUser,  readTriBbs,   readDoor32Sys,
  };
  if (type < 1 || type >= static_cast<int16_t>(kReaders.size()))
    throw std::invalid_argument("no drop-file reader for type " + std::to_string(type));
  kReaders[static_cast<std::size_t>(type)](s, ctx);
}

}  // namespace alms
