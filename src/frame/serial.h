#pragma once
// The serial service the framework talks to: a caller line (or none), the
// carrier-lost event, and the open/close operations of the door's port.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/caller_line.h"
#include "platform/event_wait.h"

namespace alms {

class SerialService {
 public:
  // Opens the line for a port: (port, callerOnStdio, settings) -> line, or
  // null for no line at all (port 0); throws Failure when a line fails.
  using Opener = std::function<std::unique_ptr<CallerLine>(int, bool, const LineSettings&)>;

  explicit SerialService(Opener opener);
  // Tests swap the opener to hand out scripted lines on a re-open.
  void setOpener(Opener opener) { opener_ = std::move(opener); }

  // callerOnStdio: the caller is on standard input and output ("FD").
  void openPort(int port, bool callerOnStdio, const LineSettings& settings);
  void closePort();
  // The idle re-open: the port is released like closePort, but the Linux
  // line stays open for the next openPort. Closing a serial device drops DTR
  // on its last close (the modem would hang up on an idle caller) and a
  // telnet line would negotiate again; the kernel keeps what the caller
  // types meanwhile.
  void releaseForReopen();
  bool isOpen() const { return line_ != nullptr; }
  void flushInput();
  bool charAvailable();
  // Next byte or 0 when none waits.
  uint8_t readChar();
  void sendText(std::string_view bytes);
  bool carrierLost();
  void setDtr(bool on);
  int pollFd() const;
  // Sleeps until a caller byte, a key on keyboardFd (-1 = none), a signal or
  // timeoutMs; returns at once when the line already holds a byte, which
  // would never wake the poll. Every wait for the caller goes through here.
  void waitForInput(EventWait& waiter, int keyboardFd, int64_t timeoutMs);
  // A line that delivers bytes without end never needs a wait; after each
  // burst read without one this pauses (keys and signals still wake it), so
  // the line is read at a bounded rate and the loop's other duties keep up.
  void paceInput(EventWait& waiter, int keyboardFd);

  // The carrier-lost event: raised when sending or checking meets a lost
  // carrier while armed; taken by the framework between two steps.
  void armCarrierEvent(bool armed) {
    armed_ = armed;
    if (!armed) pending_ = false;
  }
  bool carrierEventArmed() const { return armed_; }
  // True once after the event was raised (and clears it).
  bool takeCarrierEvent();

  // How every line this service opens waits to send (the framework's watch).
  void setSendWatch(SendWatch watch);

  // Tests attach a scripted line directly.
  void attach(std::unique_ptr<CallerLine> line);

 private:
  void noteCarrier();
  Opener opener_;
  SendWatch sendWatch_;
  std::unique_ptr<CallerLine> line_;
  std::unique_ptr<CallerLine> held_;  // released for a re-open
  bool armed_ = false;
  bool pending_ = false;
  int readSinceWait_ = 0;  // bytes handed out since the last wait
};

}  // namespace alms
