// A caller whose terminal speaks UTF-8 ("UTF8" on the command line): the
// forms' frames arrive as Unicode box drawing, and a name typed with an
// accent is stored in CP437.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>

#include "door_process.h"
#include "socket_caller.h"

namespace alms::e2e {
namespace {

using namespace std::chrono_literals;

std::string repeated(std::string_view piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// The details page's frame: rows 7 to 19, columns 7 to 72, double lines.
// The first cell that differs, or "".
std::string frameFault(const PtyTerminal& t) {
  std::string fault;
  const auto expectAt = [&](int r, int c, char32_t ch) {
    if (fault.empty() && t.charAt(r, c) != ch) {
      fault = "row " + std::to_string(r) + " col " + std::to_string(c) + " holds U+" +
              std::to_string(static_cast<unsigned>(t.charAt(r, c)));
    }
  };
  expectAt(7, 7, U'\u2554');
  expectAt(7, 72, U'\u2557');
  expectAt(19, 7, U'\u255A');
  expectAt(19, 72, U'\u255D');
  for (int c = 8; c <= 71; ++c) {
    expectAt(7, c, U'\u2550');
    expectAt(19, c, U'\u2550');
  }
  for (int r = 8; r <= 18; ++r) {
    expectAt(r, 7, U'\u2551');
    expectAt(r, 72, U'\u2551');
  }
  return fault;
}

bool rowHas(const PtyTerminal& t, int r, char32_t ch) {
  for (int c = 1; c <= 80; ++c) {
    if (t.charAt(r, c) == ch) return true;
  }
  return false;
}

TEST(Utf8Caller, SeesTheFrameAndPledgesWithAnAccentedName) {
  const std::string dir = makeWorkDir("utf8_pty");
  DoorProcess door({dir, {"ALMSG.CFG", "FD", "utf8"}, {}, CallerWiring::stdio});
  PtyTerminal& caller = door.caller();
  caller.setUtf8(true);
  const auto answer = [&](const std::string& prompt, const std::string& keys) {
    ASSERT_TRUE(door.expectCallerBytes(prompt)) << "waiting for: " << prompt << "\n"
                                                << caller.screenText();
    caller.type(keys);
  };
  answer("Press (", "\r");  // title page
  answer("Press (", "\r");  // price list
  answer("Do you wish to continue with your donation? (Y/n) ", "y");
  ASSERT_TRUE(door.expectCallerBytes("  First Name:  "));
  EXPECT_EQ(frameFault(caller), "") << caller.screenText();
  // In colour: the terminal's answer to the ANSI check came through.
  EXPECT_NE(caller.foregroundAt(7, 7), -1);

  // "é" split between two writes, the second after the door echoed the first.
  caller.type("Jos\xc3");
  ASSERT_TRUE(door.waitFor([&] { return caller.row(10).find("Jos") != std::string::npos; }, 15s))
      << caller.screenText();
  caller.type("\xa9\r");
  ASSERT_TRUE(door.waitFor([&] { return rowHas(caller, 10, U'\u00E9'); }, 15s))
      << caller.screenText();
  // A euro sign (no CP437 form) and a stray continuation byte are ignored.
  answer("   Last Name:  ",
         "d\xe2\x82\xac"
         "o\x80nor\r");
  answer("     Address:  ", "12 quay st\r");
  answer("        City:  ", "portsmouth\r");
  answer("       State:  ", "nh\r");
  answer("         Zip:  ", "03801\r");
  answer("     Phone #:  ", "603-555-0100\r");
  answer("Is the above information correct? (Y/n) ", "y");
  answer("Would you like to use a credit card? (Y/n) ", "n");
  answer("Press <ENTER> to continue:", "\r");
  answer("Press (", "\r");
  answer("Enter the amount you wish to donate: ", "25\r");
  answer("Press <ENTER> to continue:", "\r");
  answer("Press <ENTER> to continue:", "\r");
  ASSERT_TRUE(door.expectCallerBytes("reloads."));
  EXPECT_EQ(door.waitExit(), 0);

  const std::string donor = readFile(dir + "/donor.dat");
  EXPECT_NE(donor.find("\"JOS\x82\"\r\n\"DONOR\"\r\n"), std::string::npos) << donor;
  EXPECT_NE(donor.find("\r\n\"25\"\r\n"), std::string::npos) << donor;
  // The caller was sent no CP437 frame byte, only its UTF-8 form.
  EXPECT_EQ(caller.received().find("\xc9\xcd"), std::string::npos);
}

TEST(Utf8Caller, OverATelnetSocket) {
  SocketCaller caller;
  const std::string dir = makeWorkDir("utf8_telnet");
  DoorProcess door({dir,
                    {"ALMSG.CFG", "UTF8"},
                    {{"ALMS_COM1", "telnet:" + std::to_string(caller.doorFd())}},
                    CallerWiring::none});
  size_t offset = 0;
  const auto expect = [&](const std::string& text) {
    size_t found = std::string::npos;
    const bool ok = door.waitFor(
        [&] {
          caller.pump();
          found = caller.received().find(text, offset);
          return found != std::string::npos;
        },
        15s);
    if (ok) offset = found + text.size();
    return ok;
  };
  const auto answer = [&](const std::string& prompt, const std::string& keys) {
    ASSERT_TRUE(expect(prompt)) << "waiting for: " << prompt;
    caller.type(keys);
  };
  answer("Press (", "\r\n");
  caller.releaseDoorEnd();
  answer("Press (", "\r\n");
  answer("Do you wish to continue with your donation? (Y/n) ", "y");
  ASSERT_TRUE(expect("\u2554" + repeated("\u2550", 64) + "\u2557"));
  answer("  First Name:  ", "Ren\xc3");
  caller.type("\xa9\r\n");
  answer("   Last Name:  ", "donor\r\n");
  answer("     Address:  ", "12 quay st\r\n");
  answer("        City:  ", "portsmouth\r\n");
  answer("       State:  ", "nh\r\n");
  answer("         Zip:  ", "03801\r\n");
  answer("     Phone #:  ", "555-0100\r\n");
  answer("Is the above information correct? (Y/n) ", "y");
  answer("Would you like to use a credit card? (Y/n) ", "n");
  answer("Press <ENTER> to continue:", "\r\n");
  answer("Press (", "\r\n");
  answer("Enter the amount you wish to donate: ", "40\r\n");
  answer("Press <ENTER> to continue:", "\r\n");
  answer("Press <ENTER> to continue:", "\r\n");
  ASSERT_TRUE(expect("reloads."));
  EXPECT_EQ(door.waitExit(), 0);
  const std::string donor = readFile(dir + "/donor.dat");
  EXPECT_NE(donor.find("\"REN\x82\"\r\n\"DONOR\"\r\n"), std::string::npos) << donor;
}

// Bytes that never make a character, without end: the door still draws its
// title and ends on SIGTERM.
TEST(Utf8Caller, AFloodOfMalformedBytesHoldsNothingUp) {
  SocketCaller caller;
  DoorProcess door({makeWorkDir("utf8_flood"),
                    {"ALMSG.CFG", "UTF8"},
                    {{"ALMS_COM1", "fd:" + std::to_string(caller.doorFd())}},
                    CallerWiring::none});
  caller.releaseDoorEnd();
  const std::string flood(64 * 1024, '\x80');
  EXPECT_TRUE(door.waitFor(
      [&] {
        caller.flood(flood);
        return caller.received().find("Version 2.0") != std::string::npos;
      },
      10s));
  kill(door.pid(), SIGTERM);
  EXPECT_TRUE(door.waitFor(
      [&] {
        caller.flood(flood);
        return door.waitExit(0ms) == 0;
      },
      10s));
}

}  // namespace
}  // namespace alms::e2e
