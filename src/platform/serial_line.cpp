/*
 * Maps the door's line settings onto a device's termios modes and opens a serial device with them.
 * serialModes keeps the modes it is given and changes only size, parity, speed, handshake and
 * CREAD, throwing Failure for a size, parity or speed it cannot map. openSerialLine checks the
 * settings on empty modes before opening, opens non-blocking without making the device its
 * controlling terminal, applies the modes through FdLine and raises DTR.
 */
#include "platform/serial_line.h"

#include <fcntl.h>

#include <array>
#include <string>

#include "platform/failure.h"
#include "platform/fd_line.h"

namespace alms {

namespace {

struct Speed {
  long baud;
  speed_t code;
};

constexpr std::array<Speed, 13> kSpeeds{{
    {300, B300},
    {600, B600},
    {1200, B1200},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
    {460800, B460800},
    {921600, B921600},
}};

struct CharacterSize {
  int dataBits;
  tcflag_t flag;
};

constexpr std::array<CharacterSize, 4> kSizes{{{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}}};

[[noreturn]] void unsupported(const std::string& what) {
  throw Failure(error::deviceUnavailable, 0, "serial line: " + what);
}

}  // namespace

termios serialModes(const termios& found, const LineSettings& settings) {
  termios t = found;

  const CharacterSize* size = nullptr;
  for (const auto& s : kSizes) {
    if (s.dataBits == settings.dataBits) size = &s;
  }
  if (size == nullptr) unsupported("data bits " + std::to_string(settings.dataBits));
  // CSIZE is cleared first so the old size bits cannot combine with the new flag; 7 data bits sets
  // CS7.
  t.c_cflag = (t.c_cflag & ~CSIZE) | size->flag;

  // Both bits are cleared first, so parity 0 means none whatever the device had.
  t.c_cflag &= ~(PARENB | PARODD);
  if (settings.parity == 1) {
    t.c_cflag |= PARENB | PARODD;
  } else if (settings.parity == 2) {
    t.c_cflag |= PARENB;
  } else if (settings.parity != 0) {
    unsupported("parity " + std::to_string(settings.parity));
  }

  if (settings.baud != 0) {
    const Speed* speed = nullptr;
    for (const auto& s : kSpeeds) {
      if (s.baud == settings.baud) speed = &s;
    }
    if (speed == nullptr) unsupported("speed " + std::to_string(settings.baud));
    cfsetispeed(&t, speed->code);
    cfsetospeed(&t, speed->code);
  }

  // Handshake 3 sets both kinds; 0 or any other value clears both RTS/CTS and XON/XOFF.
  const bool hardware = settings.handshake == 2 || settings.handshake == 3;
  const bool software = settings.handshake == 1 || settings.handshake == 3;
  t.c_cflag = hardware ? (t.c_cflag | CRTSCTS) : (t.c_cflag & ~CRTSCTS);
  t.c_iflag = software ? (t.c_iflag | IXON | IXOFF) : (t.c_iflag & ~(IXON | IXOFF));
  t.c_cflag |= CREAD;
  return t;
}

std::unique_ptr<CallerLine> openSerialLine(const std::string& path, const LineSettings& settings) {
  // Checked before opening so a bad setting leaves the device untouched.
  serialModes(termios{}, settings);
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throwErrno(0, path);
  auto line = std::make_unique<FdLine>(fd, fd, true);
  line->adjustTerminal([&settings](termios& t) { t = serialModes(t, settings); });
  line->setDtr(true);
  return line;
}

}  // namespace alms
