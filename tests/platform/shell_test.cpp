#include "platform/shell.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include <vector>

#include "support/scratch_files.h"

namespace alms {
namespace {

class RecordingTerminal : public SysopTerminal {
 public:
  explicit RecordingTerminal(int fd = -1) : fd_(fd) {}
  void show(const TextScreen&) override {}
  std::optional<uint16_t> readKey() override { return std::nullopt; }
  int keyboardFd() const override { return fd_; }
  void suspend() override { calls.push_back("suspend"); }
  void resume() override { calls.push_back("resume"); }
  std::vector<std::string> calls;

 private:
  int fd_;
};

TEST(SysopShell, TerminalHandedOverAndBack) {
  const char* shells[] = {"/bin/true", "/bin/false", "/no/such/shell"};
  for (const char* shell : shells) {
    RecordingTerminal terminal;
    runSysopShell(terminal, Environment(std::map<std::string, std::string>{{"SHELL", shell}}));
    EXPECT_EQ(terminal.calls, (std::vector<std::string>{"suspend", "resume"})) << shell;
  }
}

int openDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator{}));
}

// Without a sysop terminal the default shell reads end of file and ends at
// once, and the door keeps no descriptor of it.
TEST(SysopShell, DefaultShellWithoutTerminal) {
  HeadlessTerminal terminal;
  const int before = openDescriptors();
  runSysopShell(terminal, Environment());
  EXPECT_EQ(openDescriptors(), before);
}

// Without a sysop terminal the shell is given /dev/null, never the door's
// own standard input and output (they may be the caller's line).
TEST(SysopShell, WithoutTerminalTheShellHasNullDevice) {
  test::ScratchDir dir;
  dir.write("shell",
            "#!/bin/sh\nlinks=$(for fd in 0 1 2; do readlink /proc/$$/fd/$fd; done)\n"
            "echo \"$links\" >\"$(dirname \"$0\")/mark\"\n");
  ASSERT_EQ(chmod((dir / "shell").c_str(), 0755), 0);
  HeadlessTerminal terminal;
  runSysopShell(terminal,
                Environment(std::map<std::string, std::string>{{"SHELL", dir / "shell"}}));
  EXPECT_EQ(dir.read("mark"), "/dev/null\n/dev/null\n/dev/null\n");
}

// The shell talks on the sysop's terminal, whatever the door's own stdio is.
TEST(SysopShell, RunsOnTheSysopTerminal) {
  test::ScratchDir dir;
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::string script = "echo ran > '" + (dir / "mark") + "'\nexit\n";
  ASSERT_EQ(write(master, script.data(), script.size()), static_cast<ssize_t>(script.size()));
  RecordingTerminal terminal(slave);
  runSysopShell(terminal, Environment(std::map<std::string, std::string>{{"SHELL", "/bin/sh"}}));
  close(slave);
  close(master);
  EXPECT_EQ(dir.read("mark"), "ran\n");
}

}  // namespace
}  // namespace alms
