#pragma once
// The caller's line: one pollable descriptor per backend (serial device,
// an inherited descriptor, a telnet socket, standard input and output).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace alms {

// Called by a line's send() each time the line takes no more output for
// now, with the descriptor to poll for room and the count of bytes the line
// has accepted so far: it waits (for room, and whatever else it watches) and
// returns true to go on waiting, false to give up, which loses the carrier.
// It may throw to end the program.
using SendWatch = std::function<bool(int writeFd, uint64_t bytesAccepted)>;

class CallerLine {
 public:
  virtual ~CallerLine() = default;
  // Restores the line's modes (a terminal goes back to how it was found).
  virtual void close() = 0;
  virtual void flushInput() = 0;
  virtual bool byteAvailable() = 0;
  // True when a received byte waits in the line's own buffer, where a poll()
  // on pollFd() cannot see it; looks at nothing else. A line without a buffer
  // of its own has none.
  virtual bool inputBuffered() const { return false; }
  // The next received byte, or -1 at once when none waits; never blocks.
  virtual int readByte() = 0;
  // Received bytes the line took in without handing out a byte for each
  // (unusable input, the first bytes of a character) since last asked; the
  // reader paces on them as on the bytes it reads.
  virtual int takeDroppedCount() { return 0; }
  // Sends every byte, waiting for the line as needed; stops at a lost carrier.
  virtual void send(std::string_view bytes) = 0;
  // DCD dropped, hang-up, end of file, a write error or SIGHUP seen.
  virtual bool carrierLost() = 0;
  virtual void setDtr(bool on) = 0;
  // How send() waits for room; without a watch it waits on its own.
  virtual void setSendWatch(SendWatch) {}
  // Descriptor to poll for input and hang-up.
  virtual int pollFd() const = 0;
};

struct LineSettings {
  int dataBits = 8;
  int parity = 0;     // 0 none
  long baud = 0;      // 0 keeps the line as the BBS left it
  int handshake = 3;  // 1 XON/XOFF, 2 RTS/CTS, 3 both
};

// "FD": the caller on standard input and output. Null when either is closed
// (the driver is not present).
std::unique_ptr<CallerLine> openStdioLine();
// COM port n: ALMS_COMn names a device path, "fd:N" or "telnet:N"; unset
// means /dev/ttyS(n-1). Port 0 gives null (no line). Throws Failure when
// the line cannot be opened.
std::unique_ptr<CallerLine> openComLine(int port, const LineSettings& settings,
                                        const Environment& env);

// Where ALMS_COMn points: a device path, an inherited descriptor ("fd:N")
// or an inherited telnet socket ("telnet:N").
struct LineAddress {
  enum class Kind { device, descriptor, telnet };
  Kind kind = Kind::device;
  std::string path;
  int fd = -1;
  bool operator==(const LineAddress&) const = default;
};

// The address for a port: ALMS_COMn, else /dev/ttyS(n-1) for ports 1 to 4.
// Throws Failure (device unavailable) for a malformed "fd:"/"telnet:" value
// or a port with neither.
LineAddress comLineAddress(int port, const Environment& env);

// A descriptor the BBS left open for the door: plain bytes (descriptor) or
// the telnet protocol (telnet, which must be a socket). Throws Failure
// (device unavailable) when it is not open or a telnet line is no socket, so
// a door given the wrong handle stops with a message instead of waiting on a
// line no caller is on.
std::unique_ptr<CallerLine> openInheritedLine(const LineAddress& address);

// SIGHUP is caught (not fatal) and marks every line's carrier lost; so do
// SIGTERM and SIGINT, once (a second one is fatal).
void installHangupHandler();
bool hangupSeen();
// Readable once such a signal came (-1 before installHangupHandler): waits
// poll it too, so a signal just before a wait cannot be slept through.
int hangupWakeFd();

}  // namespace alms
