/*
 * Starts a door or the converter as a child process wired to two pseudo-terminals: one is the
 * caller's line and the other is the sysop's console. The constructor builds the command from the
 * DoorRun. It then passes a setup function that places descriptors 0, 1 and 2 and applies the
 * RunConditions. The wait helpers poll a predicate until a time limit. expectCallerBytes keeps an
 * offset into the caller's received bytes, so each successive expectation must match bytes that
 * come later.
 */
#include "door_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace alms::e2e {

namespace {

ChildCommand doorCommand(const DoorRun& run, const PtyTerminal& caller) {
  ChildCommand command{run.program, run.args, run.dir, run.env};
  // A setting the test gives itself comes first.
  if (run.wiring == CallerWiring::comPort) command.env.emplace("ALMS_COM1", caller.slavePath());
  return command;
}

}  // namespace

DoorProcess::DoorProcess(const DoorRun& run, const RunConditions& conditions)
    // The console pty becomes the door's controlling terminal (/dev/tty),
    // or the caller's own for a door a daemon starts.
    : process_(run.wiring == CallerWiring::headless ? caller_ : console_, {&caller_, &console_},
               doorCommand(run, caller_), [&] {
                 const bool headless = run.wiring == CallerWiring::headless;
                 // stdio and headless runs talk to the caller on descriptors 0 and 1, while other
                 // runs put the console there.
                 const int io = run.wiring == CallerWiring::stdio || headless ? caller_.slaveFd()
                                                                              : console_.slaveFd();
                 dup2(io, 0);
                 dup2(io, 1);
                 // An empty stderrPath discards standard error, "-" shares the console, and any
                 // other value names a file that is created or truncated with mode 0600.
                 const int err = run.stderrPath.empty()  ? open("/dev/null", O_WRONLY)
                                 : run.stderrPath == "-" ? dup(console_.slaveFd())
                                                         : open(run.stderrPath.c_str(),
                                                                O_WRONLY | O_CREAT | O_TRUNC, 0600);
                 dup2(err, 2);
                 if (err > 2) close(err);
                 // The original slave descriptors are closed once duplicated, unless one already
                 // is 0, 1 or 2 and so is in use.
                 if (caller_.slaveFd() > 2) close(caller_.slaveFd());
                 if (console_.slaveFd() > 2) close(console_.slaveFd());
                 // A conditions.stderrFd wins over the stderrPath choice because it is applied
                 // after it.
                 if (conditions.stderrFd >= 0) {
                   dup2(conditions.stderrFd, 2);
                   if (conditions.stderrFd > 2) close(conditions.stderrFd);
                 }
                 if (conditions.passedFd >= 0) dup2(conditions.passedFd, 3);
                 if (conditions.fileSizeLimit >= 0) {
                   // Soft and hard limits are both set, so the child cannot raise RLIMIT_FSIZE
                   // back past this size.
                   const rlimit limit{static_cast<rlim_t>(conditions.fileSizeLimit),
                                      static_cast<rlim_t>(conditions.fileSizeLimit)};
                   setrlimit(RLIMIT_FSIZE, &limit);
                 }
                 // closedFds are closed last, so a run can close descriptor 0 or 1 even after they
                 // were set up above.
                 for (int fd : run.closedFds) close(fd);
               }) {}

bool DoorProcess::waitForCallerText(const std::string& text, std::chrono::milliseconds limit) {
  return waitFor([&] { return caller_.screenText().find(text) != std::string::npos; }, limit);
}

bool DoorProcess::waitForConsoleText(const std::string& text, std::chrono::milliseconds limit) {
  return waitFor([&] { return console_.screenText().find(text) != std::string::npos; }, limit);
}

bool DoorProcess::expectCallerBytes(const std::string& text, std::chrono::milliseconds limit) {
  size_t found = std::string::npos;
  const bool ok = waitFor(
      [&] {
        // The search starts after the last matched text, so a prompt expected twice must be
        // received twice.
        found = caller_.received().find(text, callerOffset_);
        return found != std::string::npos;
      },
      limit);
  if (ok) callerOffset_ = found + text.size();
  return ok;
}

}  // namespace alms::e2e
