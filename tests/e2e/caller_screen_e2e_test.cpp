// The caller's screen, as a VT100-style terminal (libvterm, like xterm or
// PuTTY) shows it, against the sysop's copy of it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "door_process.h"

namespace alms::e2e {
namespace {

using namespace std::chrono_literals;

bool sameCallerArea(DoorProcess& door) {
  for (int r = 1; r <= 23; ++r)
    if (door.caller().row(r) != door.console().row(r)) return false;
  return true;
}

std::string bothScreens(DoorProcess& door) {
  return "caller:\n" + door.caller().screenText() + "\nsysop:\n" + door.console().screenText();
}

// A clear screen homes the cursor on every terminal, so a page written
// after it (the address page is plain text lines) starts on row 1 for the
// caller as it does on the sysop's copy.
TEST(CallerScreen, PageAfterAClearStartsOnTheTopRowAsOnTheSysopsCopy) {
  DoorProcess door({makeWorkDir("homed"), {"ALMSG.CFG", "FD"}, {}, CallerWiring::stdio});
  const auto answer = [&](const std::string& prompt, const std::string& keys) {
    ASSERT_TRUE(door.expectCallerBytes(prompt)) << "waiting for: " << prompt << "\n"
                                                << door.caller().screenText();
    door.caller().type(keys);
  };
  answer("Press (", "\r");  // title page
  answer("Press (", "\r");  // price list
  answer("Do you wish to continue with your donation? (Y/n) ", "y");
  for (const char* prompt :
       {"  First Name:  ", "   Last Name:  ", "     Address:  ", "        City:  ",
        "       State:  ", "         Zip:  ", "     Phone #:  "}) {
    answer(prompt, "x\r");
  }
  answer("Is the above information correct? (Y/n) ", "y");
  answer("Would you like to use a credit card? (Y/n) ", "n");
  answer("Press <ENTER> to continue:", "\r");
  answer("Press (", "\r");  // price list again
  answer("Enter the amount you wish to donate: ", "25\r");
  ASSERT_TRUE(door.expectCallerBytes("Press <ENTER> to continue:")) << door.caller().screenText();
  ASSERT_TRUE(door.waitForCallerText("Please mail your pledge to:")) << bothScreens(door);
  EXPECT_TRUE(door.waitFor([&] { return sameCallerArea(door); }, 5s)) << bothScreens(door);
  EXPECT_NE(door.caller().row(2).find("Please mail your pledge to:"), std::string::npos)
      << bothScreens(door);
  door.caller().hangUp();
  EXPECT_EQ(door.waitExit(10s), 0);
}

}  // namespace
}  // namespace alms::e2e
