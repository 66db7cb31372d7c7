// PCBOARD.DAT: PCBoard's text configuration; the door needs only line 29,
// the users file's path, but a file without 119 lines is not a PCBOARD.DAT.
#include <string>
#include <string_view>

#include "common/basic_text.h"
#include "dropfile/drop_files.h"
#include "platform/dos_path.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace alms {

namespace {

constexpr int linesRead = 119;
constexpr int usersFileLine = 29;

std::string pcboardDatPath(const CallerSession& s, const DropFileContext& ctx) {
  std::string fromEnv = ctx.env.get("PCBDAT");
  if (!fromEnv.empty()) return fromEnv;
  if (s.dropFileType == dropfile_type::usersSys) {
    const std::string_view drop = s.dropFilePath;
    return std::string(drop.substr(0, drop.size() > 9 ? drop.size() - 9 : 0)) + "PCBOARD.DAT";
  }
  const std::string drop = trimBlanks(s.dropFilePath);
  return drop.substr(0, drop.size() > 3 ? drop.size() - 3 : 0) + "DAT";
}

// Line `wanted` (from 1) of the text; a line ends at LF, and a CR just before
// the LF belongs to the line end. Throws Failure(62) when the text has fewer
// than `needed` lines.
std::string lineOf(std::string_view text, int wanted, int needed) {
  std::string found;
  std::size_t start = 0;
  for (int line = 1; line <= needed; ++line) {
    if (start >= text.size()) throw Failure(error::inputPastEnd);
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    else if (end > start && text[end - 1] == '\r') --end;
    if (line == wanted) found = text.substr(start, end - start);
    start = next;
  }
  return found;
}

}  // namespace

void readPcboardDat(CallerSession& s, const DropFileContext& ctx) {
  const std::string dosName = pcboardDatPath(s, ctx);
  const std::string path = resolveDosPath(dosName, ctx.env);
  if (!fileExists(path)) throw Failure(error::fileNotFound, 0, dosName);
  s.usersFilePath = lineOf(readWholeFile(path), usersFileLine, linesRead);
}

}  // namespace alms
