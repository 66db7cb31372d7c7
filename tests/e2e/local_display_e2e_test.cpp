// The sysop's display switch (F9) with the chat (F10) and the shell (F5):
// the caller's screen is kept whether or not the sysop's display shows it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "door_process.h"

namespace alms::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kF5 = "\x1b[15~";
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kF10 = "\x1b[21~";

std::array<std::string, 22> callerRows(DoorProcess& door) {
  std::array<std::string, 22> rows;
  for (int r = 1; r <= 22; ++r) rows[static_cast<size_t>(r - 1)] = door.caller().row(r);
  return rows;
}

bool consoleBlank(DoorProcess& door) {
  for (int r = 1; r <= 25; ++r)
    if (!door.console().row(r).empty()) return false;
  return true;
}

// With the display off, a chat (ended by ESC) or a shell gives the caller the
// screen he had, while the sysop's screen is blank again afterwards.
TEST(LocalDisplayOff, ChatAndShellGiveTheCallerHisScreenBack) {
  struct Case {
    const char* name;
    std::string key;
    std::string whileAway;  // what the caller is shown meanwhile
    std::string sysopEnds;  // the sysop's key that ends it ("" when it ends by itself)
  } cases[] = {
      {"chat", kF10, "Sysop CHAT active at", "\x1b"},
      {"shell", kF5, "I'm back. Thanks for waiting!", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorProcess door({makeWorkDir(std::string("display_off_") + c.name),
                      {"ALMSG.CFG", "FD"},
                      {{"SHELL", "/bin/true"}},
                      CallerWiring::stdio});
    ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();  // title page
    const auto before = callerRows(door);
    ASSERT_NE(before[5].find("Almsgate"), std::string::npos) << door.caller().screenText();

    door.console().type(kF9);
    ASSERT_TRUE(door.waitFor([&] { return consoleBlank(door); }, 5s))
        << door.console().screenText();
    door.console().type(c.key);
    ASSERT_TRUE(door.waitForCallerText(c.whileAway)) << door.caller().screenText();
    if (!c.sysopEnds.empty()) {
      door.console().type(c.sysopEnds);
      ASSERT_TRUE(door.waitForCallerText("Sysop CHAT ended at")) << door.caller().screenText();
    }
    ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();
    door.caller().type("\r");

    // The title page comes back row for row, and its prompt still waits.
    ASSERT_TRUE(door.waitFor([&] { return callerRows(door) == before; }, 5s))
        << door.caller().screenText();
    EXPECT_TRUE(consoleBlank(door)) << door.console().screenText();
    door.caller().type("\r");
    ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();  // price list
    door.caller().hangUp();
    EXPECT_EQ(door.waitExit(10s), 0);
  }
}

}  // namespace
}  // namespace alms::e2e
