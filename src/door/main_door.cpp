// almsdoor: the donation door a BBS starts for one caller.
#include <exception>
#include <new>
#include <string>

#include "common/basic_text.h"
#include "door/dialogue.h"
#include "frame/door_line_opener.h"
#include "frame/framework.h"
#include "platform/caller_line.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/event_wait.h"
#include "platform/failure.h"
#include "platform/local_console.h"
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

// The trap: every failure that reaches main is reported, and every way out
// ends with exit code 0.
void reportFailure(alms::DoorFramework& fw, int errorNumber, int location) {
  try {
    fw.ending.reportError(errorNumber, location);
  } catch (const alms::ProgramExit&) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace alms;
  installHangupHandler();
  const Environment env = Environment::fromProcess();
  SystemClock clock;
  PollWait waiter;
  CallerSession session;
  const std::string commandLine = joinArguments(argc, argv);
  // With "FD" the caller is on standard input: that terminal is not the sysop's.
  const bool callerOnStdio = upperAscii(commandLine).find("FD") != std::string::npos;
  LocalConsole local(openSysopTerminal(callerOnStdio ? 0 : -1));
  DoorFramework fw(session, clock, waiter, env, local, makeDoorLineOpener(env));
  fw.commandLine.raw = commandLine;
  try {
    runDonationDoor(fw);
  } catch (const ProgramExit&) {
  } catch (const Failure& f) {
    reportFailure(fw, f.errorNumber(), f.location());
  } catch (const std::bad_alloc&) {
    reportFailure(fw, 7, 0);
  } catch (const std::exception&) {
    reportFailure(fw, 5, 0);
  }
  return 0;
}
