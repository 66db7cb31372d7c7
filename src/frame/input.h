#pragma once
// The door's one input loop and the watch it keeps over the session.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

#include "dropfile/caller_session.h"
#include "frame/answer.h"
#include "frame/command_line.h"
#include "frame/prompt.h"
#include "frame/serial.h"
#include "frame/session_state.h"
#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/local_console.h"

namespace alms {

class CarrierLoss;
class Console;
class Output;
class SessionEnd;

class Input {
 public:
  // reopenLine opens the caller's line again at the idle re-open; the
  // command line says whether the caller
  // types UTF-8.
  Input(CallerSession& session, SessionState& live, const CommandLine& commandLine, Output& output,
        SerialService& serial, LocalConsole& local, Clock& clock, EventWait& waiter,
        Console& console, SessionEnd& ending, CarrierLoss& carrier,
        std::function<void()> reopenLine)
      : session_(session),
        live_(live),
        commandLine_(commandLine),
        output_(output),
        serial_(serial),
        local_(local),
        clock_(clock),
        waiter_(waiter),
        console_(console),
        ending_(ending),
        carrier_(carrier),
        reopenLine_(std::move(reopenLine)) {}

  // Writes the prompt, then reads the caller's (or the sysop's) typing
  // until Enter, maxLength with autoEnter, or the time limit.
  Answer getInput(const Prompt& prompt, const AnswerRules& rules);
  // A question for the caller, as getInput, but a time-out is never the
  // answer: the typing is taken back and the same prompt asked again, the
  // caller's idle time running on; a chat or shell does not use up the time.
  Answer getAnswer(const Prompt& prompt, const AnswerRules& rules);
  // The keyboard time-out and the time limit, counted from lastKeyTime.
  void watchSession(int32_t& lastKeyTime);
  void watchSession() { watchSession(lastKeyTime_); }
  void detectAnsi();
  // Both return the key that ended the prompt ("E" to exit).
  Answer pressEnter();
  Answer pressEnterOrExit();
  // First byte + 256 × second byte of a key text.
  static uint16_t keyCode(std::string_view keyText);
  // Seconds of the day now.
  int32_t secondsOfDay() const;
  // When the caller (or the sysop) last pressed a key, in seconds of the
  // day; a chat or shell sets it afresh so its time is not the caller's idle time.
  int32_t lastKeyTime() const { return lastKeyTime_; }
  void setLastKeyTime(int32_t secondsOfDay) { lastKeyTime_ = secondsOfDay; }
  uint16_t lastKeyCode() const { return lastKeyCode_; }
  // While a chat runs, the sysop's ESC ends the line being read.
  bool chatting() const { return chatting_; }
  void setChatting(bool on) { chatting_ = on; }

  // Seconds from one secondsOfDay reading to a later one, across midnight.
  static int32_t secondsBetween(int32_t from, int32_t to);

  // The caller's line waits to send (the line's SendWatch): the session's
  // limits, the status clock, signals and the sysop's keys are watched as in
  // a wait for a key. False once no output was taken for 60 s (3 s while
  // the door ends): the carrier is then lost.
  bool waitToSend(int writeFd, uint64_t bytesAccepted);

 private:
  // The status line is redrawn once at each 30-second mark of the clock.
  void statusTick(int32_t now, int32_t previousPass);
  // Time until the clock's next whole second, the nearest deadline of a pass.
  int64_t msToNextSecond();
  // Time to the next second at which a pass has work: a 30-second mark,
  // the keyboard time-out, the idle re-open, the input's time limit.
  int64_t msToNextDeadline(int32_t start, int32_t timeLimit);
  void reopenPort();
  // A key kept back while the line could not send, else the keyboard's.
  std::optional<uint16_t> nextLocalKey();
  // untilAnswered: getAnswer's way with a time-out.
  Answer read(const Prompt& prompt, const AnswerRules& rules, bool untilAnswered);
  Answer enterPrompt(std::string_view ansiText, std::string_view plainText);

  CallerSession& session_;
  SessionState& live_;
  const CommandLine& commandLine_;
  Output& output_;
  SerialService& serial_;
  LocalConsole& local_;
  Clock& clock_;
  EventWait& waiter_;
  Console& console_;
  SessionEnd& ending_;
  CarrierLoss& carrier_;
  std::function<void()> reopenLine_;
  int32_t lastKeyTime_ = 0;
  uint16_t lastKeyCode_ = 0;
  bool chatting_ = false;
  // Sending: keys that would write to the caller (characters, chat, shell)
  // wait here for the input loop; a sysop cannot type past the cap.
  std::deque<uint16_t> keptKeys_;
  bool watchingSend_ = false;
  uint64_t sendAccepted_ = 0;  // the line's count when the stall began
  int64_t sendStallStartMs_ = -1;
  int32_t sendPass_ = -1;
  int32_t lastStatusMark_ = -1;  // 30-second mark last drawn
  int32_t seenSecond_ = -1;      // second of the day last seen by a wait
  int64_t secondStartMs_ = 0;    // monotonic time that second began (at the latest)
};

}  // namespace alms
