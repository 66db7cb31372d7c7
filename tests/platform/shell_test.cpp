#include "platform/shell.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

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

// Without a sysop terminal the shell reads end of file and ends at once.
TEST(SysopShell, DefaultShellWithoutTerminal) {
  HeadlessTerminal terminal;
  runSysopShell(terminal, Environment());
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
