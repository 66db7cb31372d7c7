#include "platform/telnet_subnegotiation.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace alms {
namespace {

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

const std::string kSb = bytes({255, 250}), kSe = bytes({255, 240});

TEST(SubnegotiationFilter, DropsEachSubnegotiationWholeAndKeepsTheRest) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a" + kSb + bytes({24, 0}) + "VT100" + kSe + "b", "ab"},
      {"a" + kSb + "x" + bytes({255, 255}) + "y" + kSe + "b", "ab"},   // escaped 255 inside
      {"a" + kSb + "x" + kSe + kSb + "y" + kSe + "b", "ab"},           // two in a row
      {"x" + bytes({255, 255}) + "y", "x" + bytes({255, 255}) + "y"},  // escaped 255 outside
      {bytes({255, 251, 250}) + "k", bytes({255, 251, 250}) + "k"},    // WILL option 250 is no SB
      {bytes({255, 253, 255}) + "k", bytes({255, 253, 255}) + "k"},    // DO option 255
      // Another command inside ends it and is read as a command.
      {kSb + "junk" + bytes({255, 241}) + "k", bytes({255, 241}) + "k"},
      {kSb + "junk" + bytes({255, 251, 1}) + "k", bytes({255, 251, 1}) + "k"},
      {kSb + "never ends", ""},
  };
  for (const Case& c : cases) {
    SubnegotiationFilter whole;
    EXPECT_EQ(whole.feed(c.in), c.out) << testing::PrintToString(c.in);
    // The same bytes one at a time.
    SubnegotiationFilter split;
    std::string out;
    for (char ch : c.in) out += split.feed(std::string(1, ch));
    EXPECT_EQ(out, c.out) << testing::PrintToString(c.in);
  }
}

// Far past any buffer the protocol library keeps for one.
TEST(SubnegotiationFilter, OneOfThreeHundredKilobytesLeavesNothing) {
  SubnegotiationFilter filter;
  std::string out = filter.feed("a" + kSb + bytes({24, 0}));
  const std::string chunk(4096, 'Z');
  for (int i = 0; i < 75; ++i) out += filter.feed(chunk);
  out += filter.feed(kSe + "b");
  EXPECT_EQ(out, "ab");
}

}  // namespace
}  // namespace alms
