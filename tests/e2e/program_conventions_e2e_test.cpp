// What a sysop who starts the door by hand, or a BBS that logs a door's
// standard error, sees: --help and --version, and failures told on
// standard error once the full-screen view is gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "door_process.h"

namespace alms::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool cookedTerminal(const std::string& slavePath) {
  const int fd = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return false;
  termios t{};
  const bool ok = tcgetattr(fd, &t) == 0;
  close(fd);
  return ok && (t.c_lflag & ECHO) && (t.c_lflag & ICANON);
}

// Asked on a terminal, in a directory holding a configuration and a drop
// file: the answer is plain text on standard output, and nothing else
// happens (no file written, no screen drawn, no terminal mode changed).
TEST(ProgramConventions, HelpAndVersionTouchNothing) {
  const struct {
    const char* word;
    const char* shows;
  } cases[] = {
      {"--help", "Usage: almsdoor <configuration file>"},
      {"--version", "almsdoor (Almsgate) "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string dir = makeWorkDir(std::string("info") + c.word);
    std::vector<std::string> before;
    for (const auto& e : fs::directory_iterator(dir))
      before.push_back(e.path().filename().string());
    const std::string doorSys = readFile(dir + "/DOOR.SYS");
    DoorRun run{dir, {c.word, "ALMSG.CFG"}, {}, CallerWiring::none};
    run.stderrPath = dir + "/stderr.txt";
    DoorProcess door(run);
    EXPECT_EQ(door.waitExit(10s), 0);
    door.waitFor([&] { return door.console().received().find('\n') != std::string::npos; }, 2s);
    const std::string shown = door.console().received();
    EXPECT_EQ(shown.find(c.shows), 0u) << shown;
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << "screen drawn";
    EXPECT_TRUE(cookedTerminal(door.console().slavePath()));
    EXPECT_EQ(readFile(dir + "/stderr.txt"), "");
    fs::remove(dir + "/stderr.txt");
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(dir)) after.push_back(e.path().filename().string());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(readFile(dir + "/DOOR.SYS"), doorSys);
  }
}

// Each way the door ends before a session: LINTEL.ERR as always where it
// logs, and one line on standard error, written after the sysop's screen
// was put back (here standard error is that terminal, so the line is
// still there when the door has gone).
TEST(ProgramConventions, FailureBeforeASessionIsOneLineOnStandardError) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string firstLine;  // configuration line 1; empty: the demo's
    const char* says;
  } cases[] = {
      {"missing_config", {"NOSUCH.CFG"}, "", "File not found (error 53"},
      {"no_config", {}, "", "No Configuration file has been specified!"},
      {"missing_drop_file", {"ALMSG.CFG"}, "C:\\BBS\\GONE\\DOOR.SYS", "C:\\BBS\\GONE\\DOOR.SYS"},
      {"unknown_type", {"ALMSG.CFG"}, "C:\\BBS\\CALLER.XYZ", "C:\\BBS\\CALLER.XYZ"},
      {"com_device", {"ALMSG.CFG"}, "", "/nonexistent/almsgate-tty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = makeWorkDir(std::string("lastwords_") + c.name);
    if (!c.firstLine.empty()) {
      std::string cfg = readFile(dir + "/ALMSG.CFG");
      cfg.replace(0, cfg.find("\r\n"), c.firstLine);
      writeFile(dir + "/ALMSG.CFG", cfg);
    }
    DoorRun run{dir, c.args, {{"ALMS_COM1", "/nonexistent/almsgate-tty"}}, CallerWiring::none};
    run.stderrPath = "-";
    DoorProcess door(run);
    EXPECT_EQ(door.waitExit(20s), 0);
    door.waitFor([&] { return door.console().received().find(c.says) != std::string::npos; }, 2s);
    const std::string shown = door.console().received();
    const size_t told = shown.find("almsdoor: ");
    ASSERT_NE(told, std::string::npos) << shown;
    const std::string line = shown.substr(told);
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << "drawn over after it: " << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_TRUE(cookedTerminal(door.console().slavePath()));
  }
}

}  // namespace
}  // namespace alms::e2e
