/*
 * Tests the serial caller line. serialModes turns LineSettings of data bits, parity, baud and
 * handshake into termios flags on top of the modes found on the device, and rejects what it cannot
 * express. openSerialLine applies them to a pseudo-terminal's slave device and restores the
 * earlier modes on close.
 */
#include "platform/serial_line.h"

#include <stdlib.h>
#include <termios.h>

#include <string>

#include <gtest/gtest.h>

#include "line_pairs.h"
#include "platform/failure.h"

namespace alms {
namespace {

using namespace alms::linetest;

// Starting modes: 7 data bits, even parity, 2400 baud, CLOCAL, HUPCL and IXANY. Each case then
// shows which bits serialModes rewrites and which it keeps.
termios found() {
  termios t{};
  t.c_cflag = CS7 | PARENB | CLOCAL | HUPCL;
  t.c_iflag = IXANY;
  cfsetispeed(&t, B2400);
  cfsetospeed(&t, B2400);
  return t;
}

struct ModesCase {
  LineSettings settings;
  tcflag_t size;
  tcflag_t parity;  // PARENB | PARODD bits
  bool rtsCts;
  bool xonXoff;
  speed_t speed;
};

// Per the cases, handshake 3 sets RTS/CTS and XON/XOFF, 2 only RTS/CTS, 1 only XON/XOFF and 0
// neither. Parity 2 is even and 1 is odd, and baud 0 keeps the found 2400.
TEST(SerialModes, SettingsBecomeTermiosFlags) {
  const ModesCase cases[] = {
      {{8, 0, 0, 3}, CS8, 0, true, true, B2400},
      {{8, 0, 0, 2}, CS8, 0, true, false, B2400},
      {{8, 0, 0, 1}, CS8, 0, false, true, B2400},
      {{8, 0, 0, 0}, CS8, 0, false, false, B2400},
      {{7, 2, 0, 3}, CS7, PARENB, true, true, B2400},
      {{7, 1, 0, 3}, CS7, PARENB | PARODD, true, true, B2400},
      {{8, 0, 19200, 3}, CS8, 0, true, true, B19200},
      {{8, 0, 115200, 3}, CS8, 0, true, true, B115200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.settings.dataBits << "/" << c.settings.parity << "/"
                                    << c.settings.baud << "/" << c.settings.handshake);
    const termios t = serialModes(found(), c.settings);
    EXPECT_EQ(t.c_cflag & CSIZE, c.size);
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD), c.parity);
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.rtsCts);
    EXPECT_EQ((t.c_iflag & IXON) != 0, c.xonXoff);
    EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.xonXoff);
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(cfgetispeed(&t), c.speed);
    // What the door does not ask about stays as the BBS left it.
    EXPECT_EQ(t.c_cflag & (CLOCAL | HUPCL), static_cast<tcflag_t>(CLOCAL | HUPCL));
    EXPECT_TRUE(t.c_cflag & CREAD);
  }
}

TEST(SerialModes, WhatTheDeviceCannotDoIsDeviceUnavailable) {
  // Nine or four data bits, parity 3 and baud 12345 must each raise deviceUnavailable.
  const LineSettings bad[] = {{9, 0, 0, 3}, {4, 0, 0, 3}, {8, 3, 0, 3}, {8, 0, 12345, 3}};
  for (const auto& s : bad) {
    try {
      serialModes(found(), s);
      ADD_FAILURE() << "accepted " << s.dataBits << "/" << s.parity << "/" << s.baud;
    } catch (const Failure& f) {
      EXPECT_EQ(f.errorNumber(), error::deviceUnavailable);
    }
  }
}

TEST(SerialLine, MissingDeviceIsFileNotFound) {
  try {
    openSerialLine("/dev/no-such-serial-port", LineSettings{});
    FAIL() << "opened a missing device";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::fileNotFound);
  }
}

TEST(SerialLine, DeviceIsSetForTheSessionAndRestoredAfter) {
  Pty p;
  const std::string path = ptsname(p.master);
  const termios before = modesOf(p.slave);
  // Default settings must put the device in raw mode: no canonical input, echo, signals or output
  // processing, with XON/XOFF on.
  auto line = openSerialLine(path, LineSettings{});
  const termios during = modesOf(p.slave);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(during.c_oflag & OPOST, 0u);
  EXPECT_TRUE(during.c_iflag & IXON);
  EXPECT_EQ(cfgetospeed(&during), cfgetospeed(&before));  // baud 0 keeps the speed

  put(p.master, "hi");
  // readAll stops as soon as no byte is ready, so the test first waits for the bytes to arrive.
  waitReadable(p.slave);
  EXPECT_EQ(readAll(*line), "hi");
  line->send("ok\n");
  EXPECT_EQ(takeWaiting(p.master), "ok\n");
  EXPECT_FALSE(line->carrierLost());

  // Every mode recorded before opening must be back, compared flag by flag.
  line->close();
  EXPECT_TRUE(sameModes(modesOf(p.slave), before));
}

TEST(SerialLine, HangUpOfTheDeviceIsCarrierLoss) {
  Pty p;
  auto line = openSerialLine(ptsname(p.master), LineSettings{});
  // Closing the master hangs up the slave, which the line must report as carrier loss.
  p.closeMaster();
  EXPECT_TRUE(line->carrierLost());
}

}  // namespace
}  // namespace alms
