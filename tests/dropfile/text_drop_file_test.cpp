#include "dropfile/text_drop_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace alms {
namespace {

struct SplitCase {
  const char* what;
  std::string bytes;
  LineTrim trim;
  std::vector<std::string> lines;  // lines 1..3
};

TEST(SplitDropFileLines, LineEndsCtrlZAndTrimming) {
  const SplitCase cases[] = {
      {"CR LF", "a\r\nb\r\nc\r\n", LineTrim::blanksBothEnds, {"a", "b", "c"}},
      {"LF alone", "a\nb\nc\n", LineTrim::blanksBothEnds, {"a", "b", "c"}},
      {"mixed", "a\nb\r\nc\n", LineTrim::blanksBothEnds, {"a", "b", "c"}},
      {"CR CR LF", "a\r\r\nb\r\r\n", LineTrim::blanksBothEnds, {"a", "b", ""}},
      {"no final line end", "a\r\nb", LineTrim::blanksBothEnds, {"a", "b", ""}},
      {"final lone CR", "a\r\nb\r", LineTrim::none, {"a", "b", ""}},
      {"CR inside a line", "a\rx\nb\n", LineTrim::none, {"ax", "b", ""}},
      {"Ctrl-Z ends the data",
       "a\r\nb\r\n\x1a"
       "c\r\n",
       LineTrim::blanksBothEnds,
       {"a", "b", ""}},
      {"Ctrl-Z in a line", "a\r\nb\x1azz\r\nc\r\n", LineTrim::blanksBothEnds, {"a", "b", ""}},
      {"blanks trimmed", "  a  \r\n b\r\n", LineTrim::blanksBothEnds, {"a", "b", ""}},
      {"blanks kept", "  a  \r\n b\r\n", LineTrim::none, {"  a  ", " b", ""}},
      {"tabs are not blanks", "\ta\t\r\n", LineTrim::blanksBothEnds, {"\ta\t", "", ""}},
      {"empty lines count", "\r\n\r\nc\r\n", LineTrim::blanksBothEnds, {"", "", "c"}},
      {"empty file", "", LineTrim::blanksBothEnds, {"", "", ""}},
      {"lines past the maximum dropped", "a\nb\nc\nd\ne\n", LineTrim::none, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    const auto lines = splitDropFileLines(c.bytes, 3, c.trim);
    // A maximum of 3 always gives 4 entries, even for an empty file, and entry 0 is never
    // compared, hence begin() + 1.
    ASSERT_EQ(lines.size(), 4u) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.lines) << c.what;
  }
}

}  // namespace
}  // namespace alms
