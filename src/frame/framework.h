#pragma once
// The door session framework: the session record, the framework's state and
// its parts, wired by reference. Built once in main (or by a test with fakes).
#include <optional>

#include "common/item_reader.h"
#include "dropfile/caller_session.h"
#include "frame/chat_shell.h"
#include "frame/command_line.h"
#include "frame/console.h"
#include "frame/display.h"
#include "frame/frame_state.h"
#include "frame/input.h"
#include "frame/output.h"
#include "frame/serial.h"
#include "frame/session_end.h"
#include "frame/session_state.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/event_wait.h"
#include "platform/local_console.h"

namespace alms {

struct DoorFramework {
  DoorFramework(CallerSession& session, Clock& clock, EventWait& waiter, const Environment& env,
                LocalConsole& local, SerialService::Opener opener)
      : session(session),
        clock(clock),
        waiter(waiter),
        env(env),
        local(local),
        serial(std::move(opener)) {
    serial.setSendWatch(
        [this](int fd, uint64_t accepted) { return input.waitToSend(fd, accepted); });
  }

  CallerSession& session;
  Clock& clock;
  EventWait& waiter;
  const Environment& env;
  LocalConsole& local;

  FrameState state;
  SessionState live;
  // Read once in main, before the framework is built.
  CommandLine commandLine;
  // The configuration file, open from start-up until the door's last item.
  std::optional<ItemReader> configFile;

  SerialService serial;
  Output output{*this};
  Input input{*this};
  Console console{*this};
  SessionEnd ending{*this};
  Display display{*this};
  ChatShell chatShell{*this};
};

}  // namespace alms
