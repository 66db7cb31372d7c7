#pragma once
// The one place a lost caller surfaces: the line's carrier-lost event, a
// dropped line, a hang-up or a terminating signal end the session quietly,
// with the drop file still written back.
#include "dropfile/caller_session.h"
#include "frame/serial.h"
#include "platform/local_console.h"

namespace alms {

class Output;
class SessionEnd;

class CarrierLoss {
 public:
  CarrierLoss(const CallerSession& session, SerialService& serial, LocalConsole& local,
              Output& output, SessionEnd& ending)
      : session_(session), serial_(serial), local_(local), output_(output), ending_(ending) {}

  // The caller's line reports its carrier gone (never in a local session).
  bool lineLost();
  // The line is lost, or a hang-up or termination signal came.
  bool seen();
  // Ends the session when the line raised its carrier-lost event.
  void takeEvent();
  // Shows "Carrier lost" to the sysop and ends the session quietly.
  [[noreturn]] void endSession();

 private:
  const CallerSession& session_;
  SerialService& serial_;
  LocalConsole& local_;
  Output& output_;
  SessionEnd& ending_;
};

}  // namespace alms
