#pragma once
// Starts the real almsdoor the way a BBS does: the caller on one
// pseudo-terminal, the sysop's console (its controlling terminal) on another.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pty_process.h"
#include "pty_terminal.h"
#include "support/scratch_files.h"
#include "work_dir.h"

namespace alms::e2e {

enum class CallerWiring {
  stdio,     // "FD": standard input and output on the caller's pty
  comPort,   // ALMS_COM1 names the caller's pty slave; stdio on the console
  none,      // a local session: stdio on the console
  headless,  // "FD" on the caller's pty, which is also the controlling terminal,
             // as a BBS daemon starts a door: no sysop terminal
};

struct DoorRun {
  std::string dir;                         // working directory
  std::vector<std::string> args;           // command-line words
  std::map<std::string, std::string> env;  // on top of PATH, HOME, TERM
  CallerWiring wiring = CallerWiring::stdio;
  std::vector<int> closedFds = {};      // standard descriptors the door starts without
  std::string program = ALMSDOOR_PATH;  // the binary to start
  std::string stderrPath = {};  // standard error to this file; empty: /dev/null; "-": the console
};

// What else the door's process meets besides its terminals.
struct RunConditions {
  int stderrFd = -1;        // where standard error goes (a pipe, say); -1: /dev/null
  long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes (a full disk); -1: none
  int passedFd = -1;        // handed to the door as descriptor 3 (a BBS's socket)
};

class DoorProcess {
 public:
  explicit DoorProcess(const DoorRun& run, const RunConditions& conditions = {});

  PtyTerminal& caller() { return caller_; }
  PtyTerminal& console() { return console_; }

  // Pumps both terminals until the predicate holds or the time runs out.
  bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return process_.waitFor(done, limit);
  }
  bool waitForCallerText(const std::string& text,
                         std::chrono::milliseconds limit = std::chrono::seconds(15));
  bool waitForConsoleText(const std::string& text,
                          std::chrono::milliseconds limit = std::chrono::seconds(15));
  // Waits until the caller has been sent the text after everything matched
  // so far (prompts that repeat on several pages are told apart by order).
  bool expectCallerBytes(const std::string& text,
                         std::chrono::milliseconds limit = std::chrono::seconds(15));
  // Waits for the program to end; its exit status, or -1 on time-out.
  int waitExit(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return process_.waitExit(limit);
  }
  bool exited() const { return process_.exited(); }
  pid_t pid() const { return process_.pid(); }

 private:
  PtyTerminal caller_;
  PtyTerminal console_;
  PtyProcess process_;
  size_t callerOffset_ = 0;
};

using test::readFile;
using test::writeFile;

}  // namespace alms::e2e
