// almsdoor: the donation door a BBS starts for one caller.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "door/dialogue.h"
#include "door/usage.h"
#include "door/watch_command.h"
#include "frame/command_line.h"
#include "frame/door_line_opener.h"
#include "frame/framework.h"
#include "frame/startup.h"
#include "platform/caller_line.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/event_wait.h"
#include "platform/failure.h"
#include "platform/local_console.h"
#include "platform/standard_descriptors.h"
#include "platform/terminal_view.h"

namespace {

std::string joinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// Every place the caller's line may be: the sysop's terminal must not be
// one of them (a BBS may run the door on the caller's pty or serial line).
alms::CallerEndpoints callerEndpoints(const alms::CommandLine& commandLine,
                                      const alms::Environment& env) {
  alms::CallerEndpoints caller;
  if (commandLine.callerOnStdio) caller.fds = {0, 1};
  // A DOOR32.SYS handle (read only later, with the drop file) is one of the
  // descriptors the BBS left open: a terminal among them is the caller's.
  for (int fd : alms::inheritedDescriptors()) caller.fds.push_back(fd);
  for (int port = 1; port <= 4; ++port) {
    try {
      const alms::LineAddress address = alms::comLineAddress(port, env);
      if (address.kind == alms::LineAddress::Kind::device) {
        caller.devicePaths.push_back(address.path);
      } else {
        caller.fds.push_back(address.fd);
      }
    } catch (const alms::Failure&) {
      // A malformed setting is reported when the door opens that port.
    }
  }
  return caller;
}

// The trap: every failure that reaches main is reported, and every way out
// ends with exit code 0.
void reportFailure(alms::DoorFramework& fw, int errorNumber, int location,
                   std::string_view detail = {}) {
  fw.ending.noteLastWords(alms::failureLine(errorNumber, location, detail));
  try {
    fw.ending.reportError(errorNumber, location);
  } catch (const alms::ProgramExit&) {
  }
}

// One door run; returns why it ended early, if it did. Every object that
// holds a terminal is gone when this returns.
std::string runDoor(int argc, char** argv) {
  using namespace alms;
  // Before anything is opened, so the door's own descriptors stay above 2.
  const StandardDescriptors started = holdStandardDescriptors();
  installHangupHandler();
  const Environment env = Environment::fromProcess();
  SystemClock clock;
  PollWait waiter;
  CallerSession session;
  const CommandLine commandLine = parseCommandLine(joinArguments(argc, argv));
  LocalConsole local(openSysopTerminal(callerEndpoints(commandLine, env)));
  DoorFramework fw(session, clock, waiter, env, local,
                   makeDoorLineOpener(env, session, commandLine.utf8));
  fw.commandLine = commandLine;
  try {
    checkStandardLine(commandLine, started);
    runDonationDoor(fw);
  } catch (const ProgramExit&) {
  } catch (const Failure& f) {
    reportFailure(fw, f.errorNumber(), f.location(), f.detail());
  } catch (const std::bad_alloc&) {
    reportFailure(fw, 7, 0);
  } catch (const std::exception& e) {
    reportFailure(fw, 5, 0, e.what());
  }
  return fw.ending.lastWords();
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto exitCode = alms::watchRequested(argc, argv)) return *exitCode;
  if (const auto information = alms::informationRequested(argc, argv)) {
    std::fputs(information->c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  const std::string lastWords = runDoor(argc, argv);
  // The sysop's screen is restored by now, so the line stays readable.
  if (!lastWords.empty()) std::fprintf(stderr, "%s\n", lastWords.c_str());
  return 0;
}
