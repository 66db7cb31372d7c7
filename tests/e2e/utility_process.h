#pragma once
// Starts the real almsedit the way a sysop does: in the BBS directory, on a
// terminal (a pseudo-terminal read through libvterm) that is its
// controlling terminal. Standard error goes to a file of its own.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pty_process.h"
#include "pty_terminal.h"

namespace alms::e2e {

struct UtilityRun {
  std::string dir;                         // working directory
  std::vector<std::string> args;           // command-line words
  std::map<std::string, std::string> env;  // on top of PATH, HOME, TERM
};

class UtilityProcess {
 public:
  explicit UtilityProcess(const UtilityRun& run);
  ~UtilityProcess();

  PtyTerminal& screen() { return terminal_; }
  void type(std::string_view keys) { terminal_.type(keys); }

  // Pumps the terminal until the predicate holds or the time runs out.
  bool waitFor(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    return process_->waitFor(done, limit);
  }
  bool waitForText(const std::string& text,
                   std::chrono::milliseconds limit = std::chrono::seconds(15));
  // Waits until the row shows exactly the text (trailing blanks removed).
  bool waitForRow(int row, const std::string& text,
                  std::chrono::milliseconds limit = std::chrono::seconds(15));
  // Waits for the program to end; its exit status, or -1 on time-out.
  int waitExit(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return process_->waitExit(limit);
  }
  pid_t pid() const { return process_->pid(); }
  // What the program wrote to standard error.
  std::string errorOutput() const;

 private:
  PtyTerminal terminal_;
  std::string errorPath_;
  std::optional<PtyProcess> process_;  // started once standard error's file is there
};

}  // namespace alms::e2e
