#include "common/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace alms {
namespace {

TEST(SplitLines, LineEndsAndTheLastLine) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\nb\n", {"a", "", "b"}},
      {"a\rb\n", {"a\rb"}},  // a lone CR is no line end
      {"a\r\r\n", {"a\r"}},  // only the CR right before the LF belongs to it
      {"a\r", {"a\r"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

TEST(BeforeCtrlZ, CutsAtTheFirstCtrlZ) {
  EXPECT_EQ(beforeCtrlZ("ab\x1a"
                        "cd\x1a"),
            "ab");
  EXPECT_EQ(beforeCtrlZ("abc"), "abc");
}

}  // namespace
}  // namespace alms
