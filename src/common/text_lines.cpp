/*
 * splitLines cuts at each LF and drops a CR that stands right before it. Empty text gives no
 * lines, and "a\n" gives one.
 */
#include "common/text_lines.h"

namespace alms {

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) {
      end = text.size();
    } else if (end > start && text[end - 1] == '\r') {
      --end;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = next;
  }
  return lines;
}

// Without a Ctrl-Z, find gives npos and the whole text is returned.
std::string_view beforeCtrlZ(std::string_view text) { return text.substr(0, text.find('\x1a')); }

}  // namespace alms
