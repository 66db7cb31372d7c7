#pragma once
// The door session framework: builds its parts and wires each to what it
// uses. Built once in main (or by a test with fakes).
#include <optional>

#include "common/item_reader.h"
#include "dropfile/caller_session.h"
#include "frame/carrier_loss.h"
#include "frame/chat_shell.h"
#include "frame/command_line.h"
#include "frame/console.h"
#include "frame/display.h"
#include "frame/input.h"
#include "frame/output.h"
#include "frame/serial.h"
#include "frame/session_end.h"
#include "frame/session_state.h"
#include "frame/session_wait_watch.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/event_wait.h"
#include "platform/local_console.h"

namespace alms {

struct DoorFramework {
  DoorFramework(CallerSession& session, Clock& clock, EventWait& waiter, const Environment& env,
                LocalConsole& local, SerialService::Opener opener);
  DoorFramework(const DoorFramework&) = delete;
  DoorFramework& operator=(const DoorFramework&) = delete;

  // The watch over a wait for another process (a lock, a printer).
  SessionWaitWatch waitWatch(int64_t graceMs);

  CallerSession& session;
  Clock& clock;
  EventWait& waiter;
  const Environment& env;
  LocalConsole& local;

  SessionState live;
  // Read once in main, before the framework is built.
  CommandLine commandLine;
  // The configuration file, open from start-up until the door's last item.
  std::optional<ItemReader> configFile;

  // Each part is given the parts it calls; they are built in this order and
  // none calls another while being built.
  SerialService serial;
  Output output{session, serial, local, carrier, console};
  CarrierLoss carrier{session, serial, local, output, ending};
  SessionEnd ending{
      {session, live, commandLine, configFile}, serial, output, console, local, clock, waiter, env};
  Console console{session, live, local, clock, output, chatShell, ending};
  Input input;
  Display display{session, env, output, input, console, serial, local, clock, waiter, carrier};
  ChatShell chatShell{session, output, input, console, local, clock, env};
};

}  // namespace alms
