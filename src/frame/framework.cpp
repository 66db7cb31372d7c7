#include "frame/framework.h"

#include "frame/startup.h"

namespace alms {

DoorFramework::DoorFramework(CallerSession& session, Clock& clock, EventWait& waiter,
                             const Environment& env, LocalConsole& local,
                             SerialService::Opener opener)
    : session(session),
      clock(clock),
      waiter(waiter),
      env(env),
      local(local),
      serial(std::move(opener)),
      input(session, live, commandLine, output, serial, local, clock, waiter, console, ending,
            carrier, [this] { openCallerPort(*this); }) {
  serial.setSendWatch([this](int fd, uint64_t accepted) { return input.waitToSend(fd, accepted); });
}

SessionWaitWatch DoorFramework::waitWatch(int64_t graceMs) {
  return SessionWaitWatch({console, carrier, ending, live.keyboardTimeout}, local, clock, waiter,
                          graceMs);
}

}  // namespace alms
