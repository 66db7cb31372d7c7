/*
 * Builds the framework's parts. Input gets a callback that re-opens the caller port. The serial
 * send watch is then routed to Input::waitToSend, so a stalled send keeps watching the session.
 * waitWatch builds a new SessionWaitWatch on each call.
 */
#include "frame/framework.h"

#include "frame/startup.h"

namespace alms {

DoorFramework::DoorFramework(CallerSession& callerSession, Clock& sessionClock,
                             EventWait& eventWait, const Environment& environment,
                             LocalConsole& localConsole, SerialService::Opener opener)
    : session(callerSession),
      clock(sessionClock),
      waiter(eventWait),
      env(environment),
      local(localConsole),
      serial(std::move(opener)),
      input(session, live, commandLine, output, serial, local, clock, waiter, console, ending,
            carrier, [this] { openCallerPort(*this); }) {
  // The hook is set in the body, after input has been built, because it calls into input.
  serial.setSendWatch([this](int fd, uint64_t accepted) { return input.waitToSend(fd, accepted); });
}

SessionWaitWatch DoorFramework::waitWatch(int64_t graceMs) {
  // The watch gets the live keyboard time-out as it stands at this call.
  return SessionWaitWatch({console, carrier, ending, live.keyboardTimeout}, local, clock, waiter,
                          graceMs);
}

}  // namespace alms
