#include "frame/command_line.h"

#include <algorithm>

#include "common/basic_text.h"

namespace alms {
namespace {

bool contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

bool hasWord(std::string_view text, std::string_view word) {
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || text[at - 1] == ' ') && (end == text.size() || text[end] == ' ')) return true;
  }
  return false;
}

}  // namespace

CommandLine parseCommandLine(std::string_view line) {
  CommandLine words;
  const std::string trimmed = trimLeftBlanks(line);
  const size_t firstEnd = std::min(trimmed.find(' '), trimmed.size());
  const std::string first = trimmed.substr(0, firstEnd);
  // The switches may share a word with the IRQ words ("FD/5"), so each is
  // looked for anywhere in the words after the path.
  const std::string rest = upperAscii(std::string_view(trimmed).substr(firstEnd));

  // A sysop's "almsdoor LOCAL" names no configuration file.
  if (upperAscii(first) == "LOCAL") {
    words.local = true;
  } else {
    words.configPath = first;
  }
  words.local = words.local || contains(rest, "LOCAL");
  words.callerOnStdio = contains(rest, "FD");
  words.utf8 = hasWord(rest, "UTF8");
  return words;
}

}  // namespace alms
