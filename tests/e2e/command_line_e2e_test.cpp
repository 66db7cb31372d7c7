// The door's command line as BBSes on Linux write it: full paths to the
// configuration file, and the caller's line on standard input and output.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "door_process.h"

namespace alms::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Folders whose names hold "LOCAL", "FD" or "SFDOORS": the configuration
// path is never searched for switches, so the caller on COM1 gets the door.
TEST(CommandLine, SwitchWordsInsideTheConfigurationPathCountForNothing) {
  for (const std::string folder : {"usr/local/bbs", "home/fdavis/doors", "srv/SFDOORS/alms"}) {
    SCOPED_TRACE(folder);
    const std::string dir = makeWorkDir("pathwords");
    fs::create_directories(fs::path(dir) / folder);
    const std::string config = dir + "/" + folder + "/ALMSG.CFG";
    fs::rename(dir + "/ALMSG.CFG", config);
    DoorProcess door({dir, {config}, {}, CallerWiring::comPort});
    ASSERT_TRUE(door.waitForCallerText("Almsgate")) << door.console().screenText();
    const auto remoteCaller = [&] {
      return door.console().row(24).rfind("1 (19200E) JOHN CALLER", 0) == 0;
    };
    EXPECT_TRUE(door.waitFor(remoteCaller, 5s)) << door.console().row(24);
    door.caller().hangUp();
    EXPECT_EQ(door.waitExit(10s), 0);
    EXPECT_FALSE(fs::exists(dir + "/LINTEL.ERR")) << readFile(dir + "/LINTEL.ERR");
  }
}

// The switches stand after the path in any letter case.
TEST(CommandLine, SwitchesInLowerCase) {
  const std::string dir = makeWorkDir("lowerfd");
  DoorProcess door({dir, {"almsg.cfg", "fd"}, {}, CallerWiring::stdio});
  ASSERT_TRUE(door.waitForCallerText("Almsgate")) << door.console().screenText();
  door.caller().hangUp();
  EXPECT_EQ(door.waitExit(10s), 0);
}

// "FD" with standard input or output closed: there is no caller, and the
// door says so at once (error 68, "Device unavailable") instead of waiting
// on a descriptor of its own until the keyboard time-out.
TEST(CommandLine, FdWithAClosedStandardDescriptorFailsAtOnce) {
  for (const int closed : {0, 1}) {
    SCOPED_TRACE(closed);
    const std::string dir = makeWorkDir("fdclosed");
    const std::string dropFile = readFile(dir + "/DOOR.SYS");
    DoorProcess door({dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::stdio, {closed}});
    EXPECT_TRUE(door.waitForConsoleText("Device unavailable", 10s)) << door.console().screenText();
    EXPECT_EQ(door.waitExit(10s), 0);
    const std::string log = readFile(dir + "/LINTEL.ERR");
    EXPECT_EQ(log.rfind("Lintel: ERROR #  68  in Line 5  ON ", 0), 0u) << log;
    EXPECT_EQ(readFile(dir + "/DOOR.SYS"), dropFile);
    EXPECT_FALSE(fs::exists(dir + "/donor.dat"));
  }
}

}  // namespace
}  // namespace alms::e2e
