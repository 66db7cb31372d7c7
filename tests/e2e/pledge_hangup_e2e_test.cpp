// A caller who hangs up part way through a pledge: once the amount is
// accepted the pledge is stored, whole and once; before that nothing is.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "door_process.h"
#include "pledge_pages.h"

namespace alms::e2e {
namespace {

using namespace std::chrono_literals;

// A check pledge, page by page, as the caller sees and answers it.
const Pages kCheckPledge = pledgePages();
const size_t kAmountPage = pageOf(kCheckPledge, "Enter the amount you wish to donate: ");

struct HangUpCase {
  const char* name;
  size_t page;  // the caller hangs up when this page's prompt comes
};

void PrintTo(const HangUpCase& c, std::ostream* os) { *os << c.name; }

class HangUpAtPage : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(HangUpAtPage, StoresThePledgeOnlyOnceTheAmountIsAccepted) {
  const HangUpCase& c = GetParam();
  const std::string dir = makeWorkDir(std::string("hangup_") + c.name);
  DoorProcess door(DoorRun{dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::stdio});
  for (size_t i = 0; i <= c.page; ++i) {
    ASSERT_TRUE(door.expectCallerBytes(kCheckPledge[i].prompt)) << "page " << i << "\n"
                                                                << door.caller().screenText();
    if (i < c.page) door.caller().type(kCheckPledge[i].keys);
  }
  door.caller().hangUp();
  ASSERT_EQ(door.waitExit(), 0);

  const std::string donor = readFile(dir + "/donor.dat");
  if (c.page <= kAmountPage) {
    EXPECT_EQ(donor, "");
    return;
  }
  size_t lines = 0;
  for (size_t p = 0; (p = donor.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  EXPECT_EQ(lines, 18u) << donor;
  EXPECT_TRUE(donor.ends_with("\"\r\n")) << donor;
  EXPECT_NE(donor.find("\"DONOR\"\r\n"), std::string::npos);
  EXPECT_NE(donor.find("\r\n\"25\"\r\n"), std::string::npos);
  EXPECT_NE(readFile(dir + "/LPT1.PRN").find("personal check or money order."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HangUpAtPage,
    ::testing::Values(HangUpCase{"Title", 0}, HangUpCase{"ContinueQuestion", 2},
                      HangUpCase{"FirstName", 3}, HangUpCase{"DetailsCorrect", 10},
                      HangUpCase{"CardQuestion", 11}, HangUpCase{"CheckNotice", 12},
                      HangUpCase{"PriceListAgain", 13}, HangUpCase{"Amount", kAmountPage},
                      HangUpCase{"AddressPage", 15}, HangUpCase{"ClosingPage", 16}),
    [](const ::testing::TestParamInfo<HangUpCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace alms::e2e
