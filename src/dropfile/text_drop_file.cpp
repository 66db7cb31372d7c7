#include "dropfile/text_drop_file.h"

#include <algorithm>

#include "common/basic_text.h"
#include "dropfile/drop_file_abort.h"
#include "platform/dos_path.h"
#include "platform/files.h"

namespace alms {

namespace {
constexpr char kCtrlZ = 26;
}

std::vector<std::string> splitDropFileLines(std::string_view bytes, int maxLines, LineTrim trim) {
  std::vector<std::string> lines(static_cast<std::size_t>(std::max(maxLines, 0)) + 1);
  if (const auto end = bytes.find(kCtrlZ); end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::size_t pos = 0;
  for (int n = 1; n <= maxLines && pos < bytes.size(); ++n) {
    std::size_t lf = bytes.find('\n', pos);
    if (lf == std::string_view::npos) lf = bytes.size();
    std::string line(bytes.substr(pos, lf - pos));
    // A CR anywhere in a line is a leftover of a line end (CR LF, CR CR LF).
    std::erase(line, '\r');
    lines[static_cast<std::size_t>(n)] = trim == LineTrim::blanksBothEnds ? trimBlanks(line) : line;
    pos = lf + 1;
  }
  return lines;
}

std::vector<std::string> loadDropFileLines(const std::string& dosPath, int placeCode,
                                           int maxLines, LineTrim trim,
                                           const DropFileContext& ctx) {
  const std::string path = resolveDosPath(dosPath, ctx.env);
  checkDropFile(path, placeCode);
  return splitDropFileLines(readWholeFile(path, placeCode), maxLines, trim);
}

void storeDropFile(const std::string& dosPath, std::string_view bytes,
                   const DropFileContext& ctx) {
  overwriteFile(resolveDosPath(dosPath, ctx.env), bytes);
}

}  // namespace alms
