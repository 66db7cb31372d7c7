// Where a door publishes its node's console, and a socket it cannot have.
#include "frame/node_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "frame_fixture.h"
#include "platform/console_socket.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

using test::ScratchDir;

struct Case {
  const char* name;
  const char* consoleDir;  // ALMS_CONSOLE_DIR, "" unset
  const char* configPath;  // the command line's first word
  const char* socketAt;    // under the scratch directory
};

class NodeConsoleDirectory : public testing::TestWithParam<Case> {};

TEST_P(NodeConsoleDirectory, SocketIsMadeWhereTheSysopLooks) {
  const Case& c = GetParam();
  ScratchDir dir(ScratchDir::Enter::yes);
  std::filesystem::create_directories(dir / "bbs");
  std::filesystem::create_directories(dir / "run");
  test::FrameFixture f;
  if (*c.consoleDir != '\0') f.env.set("ALMS_CONSOLE_DIR", dir / c.consoleDir);
  f.fw.commandLine.configPath = c.configPath;
  if (std::string(c.configPath).rfind("/", 0) == 0)
    f.fw.commandLine.configPath = dir.path() + c.configPath;
  f.session.nodeNumber = 3;
  publishNodeConsole(f.fw);
  EXPECT_TRUE(std::filesystem::exists(dir / c.socketAt)) << c.socketAt;
  EXPECT_EQ(runningNodes(std::filesystem::path(dir / c.socketAt).parent_path()),
            std::vector<int>{3});
  EXPECT_EQ(dir.read("LINTEL.ERR"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Places, NodeConsoleDirectory,
    testing::Values(Case{"localWithoutFile", "", "", "almsgate-node3.sock"},
                    Case{"relativeConfig", "", "ALMSG.CFG", "almsgate-node3.sock"},
                    Case{"configInFolder", "", "bbs/ALMSG.CFG", "bbs/almsgate-node3.sock"},
                    Case{"absoluteConfig", "", "/bbs/ALMSG.CFG", "bbs/almsgate-node3.sock"},
                    Case{"variableWins", "run", "bbs/ALMSG.CFG", "run/almsgate-node3.sock"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A directory that takes no socket costs the session nothing but the view:
// the door goes on and the log says why.
TEST(NodeConsole, UnpublishedConsoleIsLoggedAndTheSessionGoesOn) {
  ScratchDir dir(ScratchDir::Enter::yes);
  test::FrameFixture f;
  f.env.set("ALMS_CONSOLE_DIR", dir / "missing");
  f.session.nodeNumber = 2;
  publishNodeConsole(f.fw);
  EXPECT_EQ(dir.read("LINTEL.ERR"),
            "Lintel: SYSOP CONSOLE NOT PUBLISHED: " + (dir / "missing/almsgate-node2.sock") +
                ": No such file or directory ON 12-10-1994 AT 09:15:02\r\n");
  f.local.refresh();  // drawing goes on as before
  EXPECT_EQ(f.local.readKey(), std::nullopt);
}

}  // namespace
}  // namespace alms
