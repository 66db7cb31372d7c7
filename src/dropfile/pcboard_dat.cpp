// PCBOARD.DAT: PCBoard's text configuration; the door needs only line 29,
// the users file's path, but a file without 119 lines is not a PCBOARD.DAT.
#include <string>
#include <string_view>
#include <vector>

#include "common/basic_text.h"
#include "common/text_lines.h"
#include "dropfile/drop_files.h"
#include "platform/dos_path.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace alms {

namespace {

// A file with fewer lines than this is refused, although only one line is used.
constexpr int linesRead = 119;
// One-based line number; the split lines are zero-based, so the value sits at index 28.
constexpr int usersFileLine = 29;

// A non-empty PCBDAT variable wins. Otherwise the name comes from the drop file path: for the
// USERS.SYS type its last 9 characters become "PCBOARD.DAT", and for the others the trimmed path
// loses its last 3 characters and gets "DAT", so "C:\PCB\PCBOARD.SYS" gives "C:\PCB\PCBOARD.DAT".
std::string pcboardDatPath(const CallerSession& s, const DropFileContext& ctx) {
  std::string fromEnv = ctx.env.get("PCBDAT");
  if (!fromEnv.empty()) return fromEnv;
  if (s.dropFileType == DropFileType::usersSys) {
    const std::string_view drop = s.dropFilePath;
    return std::string(drop.substr(0, drop.size() > 9 ? drop.size() - 9 : 0)) + "PCBOARD.DAT";
  }
  const std::string drop = trimBlanks(s.dropFilePath);
  return drop.substr(0, drop.size() > 3 ? drop.size() - 3 : 0) + "DAT";
}

}  // namespace

// The missing-file failure carries the DOS name as given, not the resolved host path.
void readPcboardDat(CallerSession& s, const DropFileContext& ctx) {
  const std::string dosName = pcboardDatPath(s, ctx);
  const std::string path = resolveDosPath(dosName, ctx.env);
  if (!fileExists(path)) throw Failure(error::fileNotFound, 0, dosName);
  const std::vector<std::string> lines = splitLines(readWholeFile(path));
  if (lines.size() < static_cast<std::size_t>(linesRead)) throw Failure(error::inputPastEnd);
  // The line is stored as splitLines returns it; no trimming happens here.
  s.usersFilePath = lines[usersFileLine - 1];
}

}  // namespace alms
