/*
 * Tests of Input's line editing, wrapping, timing, session watching (keyboard time-out, time
 * expiry, carrier loss, port re-open), ANSI detection and Press-Enter prompts, run against the
 * session fixture's scripted caller line, fake clock and local keyboard. Each test queues caller
 * bytes or local keys, runs readLine or an Input method, and then checks the answer, the bytes
 * sent to the caller, the local screen, the cursor or the clock. Paths that end the session throw
 * ProgramExit, which ends() turns into true.
 */
#include "frame/input.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "platform/failure.h"
#include "session_fixture.h"

namespace alms {
namespace {

// The escape byte as a string, so sequences such as E + "[6n" can be built by joining.
const std::string E = "\x1b";
// A key code in keyCode's two-byte form, with the second byte times 256 and a zero first byte, as
// "\0H" gives 0x4800.
constexpr uint16_t kF3 = 0x3D00;

class InputTest : public ::testing::Test, public test::SessionFixture {
 protected:
  // A line of text: no limit, no time limit, echo on, at the cursor.
  void readLine(int maxLength = 0, bool autoEnter = false, int32_t timeLimit = 0) {
    // The answer is kept in a member so that tests can check timedOut as well as the text.
    answer = fw.input.getInput(
        {}, {.maxLength = maxLength, .timeLimit = timeLimit, .autoEnter = autoEnter});
  }
  const std::string& text() const { return answer.text; }
  Answer answer;
  // Runs until the session ends; true when it did.
  template <typename F>
  bool ends(F&& f) {
    // ProgramExit is how the framework ends the session, so catching it lets a test still inspect
    // what was sent and shown before the end; a normal return gives false.
    try {
      f();
    } catch (const ProgramExit&) {
      return true;
    }
    return false;
  }
};

// After Enter the door sends CR LF, the echo stays on local row 1 and the cursor moves to row 2.
TEST_F(InputTest, TypedTextEndsWithEnterAndALineEnd) {
  caller.type("hello\r");
  readLine();
  EXPECT_EQ(text(), "hello");
  EXPECT_EQ(caller.sent.substr(caller.sent.size() - 2), "\r\n");
  EXPECT_EQ(row(1).substr(0, 6), "hello ");
  EXPECT_EQ(fw.output.cursor().row, 2);
}

// All cases share one fixture; each readLine consumes up to its own CR, so the next case starts on
// fresh input.
TEST_F(InputTest, CallerBytesTable) {
  struct Case {
    std::string typed, expected;
  } cases[] = {
      {"ab\x80\xff"
       "c\r",
       "abc"},            // 128 and above are ignored
      {"ab\x7f\r", "a"},  // DEL (127) erases like backspace
      {"\x7f"
       "ab\x7f\bc\r",
       "c"},                     // mixed with backspace, on empty text too
      {E + "[A\r", "[A"},        // a cursor key leaves its two printable bytes
      {"\x01\x02x\x1f\r", "x"},  // other control bytes are ignored
      {"\b\bab\r", "ab"},        // backspace on empty text does nothing
      {"abc\b\r", "ab"},
  };
  for (const Case& c : cases) {
    caller.sent.clear();
    caller.type(c.typed);
    readLine();
    EXPECT_EQ(text(), c.expected) << c.typed;
  }
}

// With ANSI off, a backspace on empty text sends nothing and one on "x" sends the rubout "\b \b",
// so BS and DEL leave identical traces.
TEST_F(InputTest, BackspaceSendsRuboutOnlyWhenThereIsText) {
  session.ansiMode = false;
  for (const char* typed : {"\bx\b\r", "\x7fx\x7f\r"}) {
    caller.sent.clear();
    caller.type(typed);
    readLine();
    EXPECT_EQ(text(), "");
    EXPECT_EQ(caller.sent, "x\b \b\r\n");
  }
}

// With a limit of 10, the 11th and 12th bytes each ring BEL and are dropped, and the final CR
// still ends the line.
TEST_F(InputTest, EleventhCharacterRingsAndIsDropped) {
  caller.type("0123456789AB\r");
  readLine(10, false);
  EXPECT_EQ(text(), "0123456789");
  EXPECT_EQ(std::count(caller.sent.begin(), caller.sent.end(), '\a'), 2);
}

// autoEnter returns once 10 characters are in, so "AB" stay unread in the caller's queue and no
// bell rings.
TEST_F(InputTest, AutoEnterEndsAtMaxLengthWithoutEnter) {
  caller.type("0123456789AB");
  readLine(10, true);
  EXPECT_EQ(text(), "0123456789");
  EXPECT_EQ(caller.input.size(), 2u);
  EXPECT_EQ(caller.sent.find('\a'), std::string::npos);
}

// Both sources hold a byte in the first pass; the local 'b' is taken and the caller's 'a' never
// reaches the text, while the following CR ends the line.
TEST_F(InputTest, LocalKeyWinsOverTheCallersByteInOnePass) {
  caller.type("a\r");
  keys->pushKey('b');
  readLine();
  EXPECT_EQ(text(), "b");
}

TEST_F(InputTest, LocalKeysTypeAndEnter) {
  for (char c : std::string("hi\r")) keys->pushKey(static_cast<uint8_t>(c));
  readLine();
  EXPECT_EQ(text(), "hi");
}

// "hello " thirteen times fills columns 1-78; the w lands on column 79.
const std::string kThirteenHellos = [] {
  // 13 times 6 gives 78 characters.
  std::string s;
  for (int i = 0; i < 13; ++i) s += "hello ";
  return s;
}();

// The text keeps every character; only the display wraps: row 1 ends with "hello" and blanks on
// columns 73-80, "world" moves to row 2, and CR LF leaves the cursor on row 3.
TEST_F(InputTest, WrapsAtTheLastSpaceAtColumnEighty) {
  caller.type(kThirteenHellos + "world\r");
  readLine();
  EXPECT_EQ(text(), kThirteenHellos + "world");
  EXPECT_EQ(row(1).substr(72, 8), "hello   ");
  EXPECT_EQ(row(2).substr(0, 6), "world ");
  EXPECT_EQ(fw.output.cursor().row, 3);
}

TEST_F(InputTest, BackspaceReturnsIntoTheWrappedLine) {
  caller.type(kThirteenHellos + "w\b\bx\r");
  readLine();
  // The second backspace finds the new line empty and goes back up; the x
  // then replaces nothing: the wrapped line's text is the input again.
  EXPECT_EQ(text(), kThirteenHellos.substr(0, 77) + "x");
  // The x stands on column 78, where the last blank was, just after the o on column 77.
  EXPECT_EQ(row(1).substr(76, 2), "ox");
}

TEST_F(InputTest, EmptyContinuationLineBackspacesToThePreviousEnd) {
  session.ansiMode = false;
  // A blank on column 79 wraps with nothing left over for the new line.
  caller.type(kThirteenHellos + " ");
  caller.type("\b");
  // No CR is typed, so the 2-second limit ends the read; the backspace on the empty continuation
  // line sends no rubout and puts the cursor back at row 1, column 80.
  readLine(0, false, 2);
  EXPECT_TRUE(answer.timedOut);
  EXPECT_EQ(caller.sent.find('\b'), std::string::npos);  // nothing to rub out
  EXPECT_EQ(fw.output.cursor().row, 1);
  EXPECT_EQ(fw.output.cursor().col, 80);
}

// Without a blank there is no wrap: the text holds all 85 bytes, row 1 shows 80 of them and row 2
// stays blank.
TEST_F(InputTest, NoSpaceMeansNoWrapAndTheColumnStaysAtEighty) {
  caller.type(std::string(85, 'a'));
  caller.type("\r");
  readLine();
  EXPECT_EQ(text(), std::string(85, 'a'));
  EXPECT_EQ(row(1), std::string(80, 'a'));
  EXPECT_EQ(row(2), std::string(80, ' '));
}

// A limit of -30 behaves as 30; the read ends 31 seconds later with no CR LF, since a time-out is
// not an Enter.
TEST_F(InputTest, NegativeTimeLimitActsAsItsSizeAndEndsWithoutLineEnd) {
  const int32_t start = now();
  readLine(0, false, -30);
  EXPECT_TRUE(answer.timedOut);
  EXPECT_EQ(now() - start, 31);
  EXPECT_EQ(caller.sent.find("\r\n"), std::string::npos);
}

TEST_F(InputTest, TimeLimitKeepsItsWrappedLinesOut) {
  caller.type(kThirteenHellos + "w");
  readLine(0, false, 5);
  EXPECT_TRUE(answer.timedOut);
}

// FakeWait advances at most one second per wait, so a 10-second limit with no input takes 10 or 11
// waits.
TEST_F(InputTest, WaitsOncePerSecondWhenNothingHappens) {
  readLine(0, false, 10);
  EXPECT_GE(waiter.waits, 10);
  EXPECT_LE(waiter.waits, 11);
}

// From 09:15:02, a 27-second limit runs past 09:15:30, when the status lines are redrawn with the
// product name on row 24 and minutes left on row 25, columns 70-73.
TEST_F(InputTest, StatusLineIsRedrawnAtTheHalfMinute) {
  session.minutesLeft = 45;
  readLine(0, false, 27);  // 09:15:02 to 09:15:30 and one second on
  EXPECT_NE(row(24).find("Almsgate"), std::string::npos);
  EXPECT_EQ(row(25).substr(69, 4), "  45");
}

TEST_F(InputTest, SysopKeysActDuringTheWait) {
  session.printerOn = false;
  keys->pushKey(kF3);
  // The empty look delays the caller's bytes by one pass, so F3 is handled first; it flips
  // printerOn from false to true and stays as lastKeyCode.
  caller.input.push_back(-1);
  caller.type("ok\r");
  readLine();
  EXPECT_EQ(text(), "ok");
  EXPECT_TRUE(session.printerOn);
  EXPECT_EQ(fw.input.lastKeyCode(), kF3);
}

// The ESC from the local keyboard while chatting makes the whole answer that single byte, whatever
// was typed before it.
TEST_F(InputTest, EscapeDuringChatEndsTheLineAtOnce) {
  fw.input.setChatting(true);
  caller.type("ab");
  caller.input.push_back(-1);
  caller.input.push_back(-1);
  caller.input.push_back(-1);
  keys->pushKey('c');
  keys->pushKey(27);
  readLine();
  EXPECT_EQ(text(), "\x1b");
}

TEST_F(InputTest, KeyCodeOfKeyTexts) {
  // An empty text gives 0, one byte gives its value, and two bytes give first + 256 * second, e.g.
  // 'H' (0x48) * 256 = 0x4800.
  EXPECT_EQ(Input::keyCode(""), 0);
  EXPECT_EQ(Input::keyCode("A"), 65);
  EXPECT_EQ(Input::keyCode(std::string("\0H", 2)), 0x4800);
  EXPECT_EQ(Input::keyCode("ab"), 'a' + 256 * 'b');
}

// The time-out ends the session only when idle exceeds it, e.g. 181 > 180; 59 behaves as 300 per
// these cases; the warning shows minutes and is followed by BEL CR LF.
TEST_F(InputTest, KeyboardTimeoutTable) {
  struct Case {
    int16_t timeout;
    int32_t idle;
    bool ends;
    std::string warning;
  } cases[] = {
      {180, 180, false, ""},
      {180, 181, true, "Keyboard timeout after 3.0 minutes . . ."},
      {59, 300, false, ""},
      {59, 301, true, "Keyboard timeout after 5.0 minutes . . ."},
      {90, 91, true, "Keyboard timeout after 1.50 minutes . . ."},
  };
  session.ansiMode = false;
  for (const Case& c : cases) {
    // A fresh fixture per case keeps one case's session end from affecting the next.
    test::SessionFixture fx;
    fx.session.ansiMode = false;
    fx.fw.live.keyboardTimeout = c.timeout;
    // now() counts seconds since midnight, so this sets the last key idle seconds back.
    int32_t lastKey = fx.now() - c.idle;
    const bool ended = ends([&] { fx.fw.input.watchSession(lastKey); });
    EXPECT_EQ(ended, c.ends) << c.timeout << "/" << c.idle;
    if (c.ends) {
      EXPECT_NE(fx.caller.sent.find(c.warning + "\a\r\n"), std::string::npos) << fx.caller.sent;
    }
  }
}

TEST_F(InputTest, TimeoutComesAfter181SecondsInTheLoop) {
  fw.live.keyboardTimeout = 180;
  const int32_t start = now();
  EXPECT_TRUE(ends([&] { readLine(); }));
  EXPECT_NE(caller.sent.find("Keyboard timeout after 3.0 minutes . . ."), std::string::npos);
  // 181 idle seconds, then the 3-second pause before the goodbye.
  EXPECT_GE(now() - start, 181 + 2);
  EXPECT_LE(now() - start, 181 + 4);
}

TEST_F(InputTest, TimeExpiredEndsAtTheNextPass) {
  session.ansiMode = false;
  // One minute left makes the next pass of the loop end the session with the expiry message and
  // the goodbye.
  session.minutesLeftNow = 1;
  EXPECT_TRUE(ends([&] { readLine(); }));
  EXPECT_NE(caller.sent.find("Sorry, but your time has expired!\a\r\n"), std::string::npos);
  EXPECT_NE(caller.sent.find("Thank you for using"), std::string::npos);
}

TEST_F(InputTest, IdleTimeAcrossMidnight) {
  clock.set({1994, 12, 10, 0, 1, 30});
  // 23:58:20 to 00:01:30 is 100 + 90 = 190 seconds idle, which is over the fixture's time-out only
  // if the day wrap is counted.
  int32_t lastKey = 23 * 3600 + 58 * 60 + 20;  // 23:58:20, 190 s before
  EXPECT_TRUE(ends([&] { fw.input.watchSession(lastKey); }));
}

TEST_F(InputTest, TimeLimitAcrossMidnight) {
  clock.set({1994, 12, 10, 23, 59, 50});
  fw.live.doorStartMinute = 23 * 60 + 59;
  session.logonMinute = fw.live.doorStartMinute;
  readLine(0, false, 20);
  EXPECT_TRUE(answer.timedOut);
  // 10 seconds to midnight plus 11 after is 21, one past the 20-second limit, leaving now() at 11.
  EXPECT_EQ(now(), 11);
}

TEST_F(InputTest, LostCarrierShowsTheMessageAndEndsQuietly) {
  session.bbsName = "Test BBS";
  fw.serial.armCarrierEvent(true);
  caller.lost = true;
  EXPECT_TRUE(ends([&] { readLine(); }));
  // The message starts at column 20; "Loading Test BBS" begins 17 characters in, at column 37, and
  // is drawn in a different attribute from "Carrier lost ...".
  EXPECT_EQ(row(10).substr(19, 33), "Carrier lost ... Loading Test BBS");
  EXPECT_EQ(local.screen().cell(10, 20).attr, 0x0C);
  EXPECT_EQ(local.screen().cell(10, 37).attr, 0x0B);
  EXPECT_FALSE(screenShows("Thank you"));
  // A quiet end means no goodbye, the line closed and the carrier event disarmed.
  EXPECT_TRUE(caller.closed);
  EXPECT_FALSE(fw.serial.carrierEventArmed());
}

TEST_F(InputTest, CarrierLostWhileSendingIsTakenAfterTheSend) {
  fw.serial.armCarrierEvent(true);
  caller.lost = true;
  // The loss is found after the byte is sent, and it ends the session from output as well as from
  // input.
  EXPECT_TRUE(ends([&] { fw.output.putText("x", {.fg = 15}); }));
  EXPECT_TRUE(screenShows("Carrier lost ..."));
}

TEST_F(InputTest, CarrierLossWithTheEventDisarmedIsNotTaken) {
  caller.lost = true;
  // While the carrier event is disarmed, a lost carrier is not acted on.
  fw.output.putText("x", {.fg = 15});
  EXPECT_FALSE(screenShows("Carrier lost"));
}

TEST_F(InputTest, IdleCallerGetsThePortReopenedInBothWindows) {
  fw.serial.armCarrierEvent(true);
  readLine(0, false, 120);
  EXPECT_TRUE(answer.timedOut);
  // The re-open takes the same line back: closing the Linux device would
  // drop DTR and hang up the caller's modem.
  EXPECT_TRUE(opens.empty());
  EXPECT_FALSE(caller.closed);
  EXPECT_TRUE(fw.serial.carrierEventArmed());
  EXPECT_TRUE(fw.serial.isOpen());
  EXPECT_LE(waiter.waits, 125);
}

// A caller on standard input and output is re-opened like any line: the
// same line is taken back, never opened again.
TEST_F(InputTest, ReopenKeepsTheStandardLine) {
  fw.commandLine.callerOnStdio = true;
  // Idle 50 seconds puts watchSession in the re-open window.
  int32_t lastKey = now() - 50;
  fw.input.watchSession(lastKey);
  EXPECT_TRUE(opens.empty());
  EXPECT_TRUE(fw.serial.isOpen());
  EXPECT_FALSE(caller.closed);
}

TEST_F(InputTest, PortClosedAfterAReopenClosesTheLine) {
  int32_t lastKey = now() - 53;
  fw.input.watchSession(lastKey);
  fw.serial.closePort();
  EXPECT_TRUE(caller.closed);
}

TEST_F(InputTest, ReopenFindsTheCarrierGone) {
  fw.serial.armCarrierEvent(true);
  // The re-open checks the carrier, so a lost line ends the session from there.
  int32_t lastKey = now() - 112;
  caller.lost = true;
  EXPECT_TRUE(ends([&] { fw.input.watchSession(lastKey); }));
  EXPECT_TRUE(screenShows("Carrier lost ..."));
}

TEST_F(InputTest, LocalSessionIsNeverReopened) {
  session.localOnly = true;
  int32_t lastKey = now() - 52;
  fw.input.watchSession(lastKey);
  EXPECT_TRUE(opens.empty());
}

// Answers the cursor-position request the way an ANSI terminal does.
TEST_F(InputTest, DetectAnsiByTheTerminalsAnswer) {
  session.ansiMode = false;
  // The kept line answers the cursor-position request with a report; the earlier "junk" is
  // flushed, so the queue ends empty and only a blank and the request are sent.
  fw.serial.attach(std::make_unique<test::KeptLine>(caller, [this](std::string_view bytes) {
    if (bytes == E + "[6n") caller.type(E + "[24;80R");
  }));
  caller.type("junk");
  const int64_t start = clock.monotonicMs();
  fw.input.detectAnsi();
  EXPECT_TRUE(session.ansiMode);
  EXPECT_EQ(caller.sent, " " + E + "[6n");
  EXPECT_TRUE(caller.input.empty());
  EXPECT_LT(clock.monotonicMs() - start, 1000);
}

// A line that reads what waits on its descriptor when asked about the
// carrier: the answer then sits in its buffer, out of sight of a wait.
class ReadAheadLine : public test::ScriptedLine {
 public:
  std::string arriving;
  bool carrierLost() override {
    type(arriving);
    arriving.clear();
    return lost;
  }
  void send(std::string_view bytes) override {
    ScriptedLine::send(bytes);
    // The reply is queued only when the request goes out, and it is typed on the next carrier
    // check.
    if (bytes == E + "[6n") arriving = E + "[24;80R";
  }
};

TEST_F(InputTest, DetectAnsiSeesAnAnswerReadAheadByTheCarrierCheck) {
  session.ansiMode = false;
  fw.serial.attach(std::make_unique<ReadAheadLine>());
  const int64_t start = clock.monotonicMs();
  fw.input.detectAnsi();
  EXPECT_TRUE(session.ansiMode);
  EXPECT_LT(clock.monotonicMs() - start, 1000);
}

TEST_F(InputTest, NulFromTheCallerDoesNotStallTheBytesBehindIt) {
  // The NUL is skipped without waiting, so 'b' and CR follow in the same run with no wait at all.
  caller.input = {'a', 0, 'b', '\r'};
  readLine();
  EXPECT_EQ(text(), "ab");
  EXPECT_EQ(waiter.waits, 0);
}

// Bytes reach this line at set times of the fake clock, the way a slow
// line delivers them; the terminal answers ESC "[" at once and the rest of
// its cursor report a few milliseconds later.
class TimedLine : public test::ScriptedLine {
 public:
  explicit TimedLine(const FakeClock& clock) : clock_(clock) {}
  void arriveAt(int64_t ms, std::string bytes) { due_.push_back({ms, std::move(bytes)}); }
  bool byteAvailable() override {
    arrive();
    return ScriptedLine::byteAvailable();
  }
  int readByte() override {
    arrive();
    return ScriptedLine::readByte();
  }
  void flushInput() override {
    arrive();
    ScriptedLine::flushInput();
  }
  void send(std::string_view bytes) override {
    ScriptedLine::send(bytes);
    if (bytes != E + "[6n") return;
    // ESC "[" comes at once and the rest of the report 30 ms later, so a reader that stops at the
    // first gap would leave "24;80R" behind as input.
    arriveAt(clock_.monotonicMs(), E + "[");
    arriveAt(clock_.monotonicMs() + 30, "24;80R");
  }

 private:
  void arrive() {
    // Only the front entry is checked, so arrivals must be queued in time order.
    while (!due_.empty() && due_.front().first <= clock_.monotonicMs()) {
      type(due_.front().second);
      due_.pop_front();
    }
  }
  const FakeClock& clock_;
  std::deque<std::pair<int64_t, std::string>> due_;
};

TEST_F(InputTest, DetectAnsiDiscardsTheWholeAnswerEvenWhenItComesSlowly) {
  session.ansiMode = false;
  auto owned = std::make_unique<TimedLine>(clock);
  TimedLine& slow = *owned;
  fw.serial.attach(std::move(owned));
  fw.input.detectAnsi();
  EXPECT_TRUE(session.ansiMode);
  // If any of the report had been left unread, it would precede "yes" in the text.
  slow.arriveAt(clock.monotonicMs() + 100, "yes\r");
  readLine();
  EXPECT_EQ(text(), "yes");
}

TEST_F(InputTest, DetectAnsiWithoutAnswerKeepsTheDropFilesValue) {
  session.ansiMode = false;
  const int64_t start = clock.monotonicMs();
  fw.input.detectAnsi();
  EXPECT_FALSE(session.ansiMode);
  EXPECT_EQ(caller.sent, " " + E + "[6n");
  // With no reply, detectAnsi waits exactly two seconds and keeps the ANSI setting it started
  // with.
  EXPECT_EQ(clock.monotonicMs() - start, delaySecondsMs(2));
}

TEST_F(InputTest, DetectAnsiInALocalSessionSendsNothing) {
  session.localOnly = true;
  session.ansiMode = false;
  fw.input.detectAnsi();
  // A local session gets ANSI on without any question sent.
  EXPECT_TRUE(session.ansiMode);
  EXPECT_EQ(caller.sent, "");
}

TEST_F(InputTest, PressEnterPlainBytes) {
  session.ansiMode = false;
  fw.output.setCursor({5, fw.output.cursor().col});
  caller.type("x");
  answer = fw.input.pressEnter();
  // Without ANSI the prompt is CR LF, 27 blanks, the text and CR LF, and the key pressed is
  // returned as the answer.
  EXPECT_EQ(caller.sent, "\r\n" + std::string(27, ' ') + " Press (ENTER) to Continue \r\n");
  EXPECT_EQ(text(), "x");
}

TEST_F(InputTest, PressEnterOrExitPlainBytesKeepTheKey) {
  session.ansiMode = false;
  fw.output.setCursor({5, fw.output.cursor().col});
  caller.type("E");
  answer = fw.input.pressEnterOrExit();
  EXPECT_EQ(caller.sent,
            "\r\n" + std::string(20, ' ') + "Press (ENTER) to Continue or (E) to Exit\r\n");
  EXPECT_EQ(text(), "E");
}

TEST_F(InputTest, PressEnterWithAnsiCentresOnRow23AndRestoresTheCursor) {
  fw.output.setCursor({5, 7});
  caller.type("\r");
  fw.input.pressEnter();
  // With ANSI the prompt goes to row 23, column 26; it is then erased, leaving row 23 blank, and
  // the cursor returns to row 5, column 7.
  EXPECT_NE(caller.sent.find(E + "[23;26f"), std::string::npos);
  EXPECT_NE(caller.sent.find("ENTER"), std::string::npos);
  EXPECT_EQ(caller.sent.find("\r\n"), std::string::npos);
  EXPECT_EQ(fw.output.cursor().row, 5);
  EXPECT_EQ(fw.output.cursor().col, 7);
  EXPECT_EQ(row(23), std::string(80, ' '));
}

TEST_F(InputTest, PressEnterIgnoresSysopKeysAndHighBytes) {
  session.ansiMode = false;
  session.pageBell = false;
  keys->pushKey(0x3E00);
  caller.input.push_back(0xC8);
  caller.type("y");
  answer = fw.input.pressEnter();
  EXPECT_EQ(text(), "y");
  // The sysop key still acted (pageBell flipped to true), but neither it nor the 0xC8 byte became
  // the answer.
  EXPECT_TRUE(session.pageBell);
}

}  // namespace
}  // namespace alms
