#pragma once
// A program started the way a BBS or a sysop starts one: in a new session
// whose controlling terminal is a pseudo-terminal the test reads through
// libvterm, in its own working directory, with a small fixed environment.
// The door and the utility harnesses are built on it.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace alms::e2e {

struct ChildCommand {
  std::string program;                     // the binary
  std::vector<std::string> args;           // command-line words
  std::string dir;                         // working directory
  std::map<std::string, std::string> env;  // on top of PATH, HOME, TERM
};

class PtyProcess {
 public:
  // Runs in the child once `controlling` is its controlling terminal and
  // before the program starts: puts its standard descriptors in place.
  using Wiring = std::function<void()>;

  // `pumped` are the terminals read while waiting (the controlling one among
  // them); all must outlive this object.
  PtyProcess(PtyTerminal& controlling, std::vector<PtyTerminal*> pumped,
             const ChildCommand& command, const Wiring& wiring);
  // A program still running is killed: a failed test leaves no process.
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  // Pumps the terminals until the predicate holds or the time runs out.
  bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);
  // Waits for the program to end; its exit status, or -1 on time-out.
  int waitExit(std::chrono::milliseconds limit);
  bool exited() const { return exited_; }
  pid_t pid() const { return pid_; }

 private:
  void reap();
  std::vector<PtyTerminal*> pumped_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

}  // namespace alms::e2e
