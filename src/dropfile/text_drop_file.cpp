#include "dropfile/text_drop_file.h"

#include <algorithm>

#include "common/basic_text.h"
#include "common/text_lines.h"
#include "dropfile/drop_file_abort.h"
#include "platform/dos_path.h"
#include "platform/files.h"

namespace alms {

std::vector<std::string> splitDropFileLines(std::string_view bytes, int maxLines, LineTrim trim) {
  std::vector<std::string> lines(static_cast<std::size_t>(std::max(maxLines, 0)) + 1);
  const std::vector<std::string> read = splitLines(beforeCtrlZ(bytes));
  for (std::size_t n = 1; n < lines.size() && n <= read.size(); ++n) {
    std::string line = read[n - 1];
    // A CR anywhere in a line is a leftover of a line end (CR CR LF).
    std::erase(line, '\r');
    lines[n] = trim == LineTrim::blanksBothEnds ? trimBlanks(line) : line;
  }
  return lines;
}

std::vector<std::string> loadDropFileLines(const std::string& dosPath, int placeCode, int maxLines,
                                           LineTrim trim, const DropFileContext& ctx) {
  const std::string path = resolveDosPath(dosPath, ctx.env);
  checkDropFile(path, placeCode);
  return splitDropFileLines(readWholeFile(path, placeCode), maxLines, trim);
}

void storeDropFile(const std::string& dosPath, std::string_view bytes, const DropFileContext& ctx) {
  // Never cut in place: a full disk must leave the BBS its old file.
  replaceFile(resolveDosPath(dosPath, ctx.env), bytes, place_code::writeBack);
}

}  // namespace alms
