// A details prompt that times out asks again: the time-out is never stored
// as the answer. The door's clock runs twenty times fast under libfaketime,
// which also shortens its poll() waits, so a 60-second prompt limit passes
// in about three real seconds.
#include <glob.h>

#include <gtest/gtest.h>

#include <string>

#include "door_process.h"
#include "pledge_pages.h"

namespace alms::e2e {
namespace {

// libfaketime's preload library, wherever the machine's multiarch puts it.
std::string fakeTimeLibrary() {
  glob_t found{};
  std::string path;
  if (glob("/usr/lib/*/faketime/libfaketime.so.1", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
    path = found.gl_pathv[0];
  globfree(&found);
  return path;
}

TEST(CallerPromptTimeout, DetailsPromptAsksAgainAndStoresWhatIsTypedAfter) {
  const std::string library = fakeTimeLibrary();
  ASSERT_FALSE(library.empty()) << "libfaketime is missing: scripts/install-deps installs it";
  const std::string dir = makeWorkDir("prompt_timeout");
  DoorProcess door(DoorRun{dir,
                           {"ALMSG.CFG", "FD"},
                           {{"LD_PRELOAD", library},
                            {"FAKETIME", "+0 x20"},
                            // The sanitizer runtime must otherwise be the first library.
                            {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}},
                           CallerWiring::stdio});

  const Pages pages = pledgePages();
  const auto answer = [&](const Page& page) {
    ASSERT_TRUE(door.expectCallerBytes(page.prompt)) << door.caller().screenText();
    door.caller().type(page.keys);
  };
  answerPages(Pages(pages.begin(), pages.begin() + 3), answer);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ASSERT_TRUE(door.expectCallerBytes("  First Name:  ")) << door.caller().screenText();
  // Half an answer, then silence past the prompt's 60 seconds.
  door.caller().type("ja");
  ASSERT_TRUE(door.expectCallerBytes("  First Name:  ")) << "the prompt was not asked again\n"
                                                         << door.caller().screenText();
  EXPECT_EQ(door.caller().screenText().find("-1"), std::string::npos);

  door.caller().type("jane\r");
  answerPages(pagesFrom(pages, "   Last Name:  "), answer);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ASSERT_EQ(door.waitExit(), 0);
  const std::string donor = readFile(dir + "/donor.dat");
  EXPECT_NE(donor.find("\r\n\"JANE\"\r\n\"DONOR\"\r\n"), std::string::npos) << donor;
  EXPECT_EQ(donor.find("\"-1\""), std::string::npos) << donor;
}

}  // namespace
}  // namespace alms::e2e
