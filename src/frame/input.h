#pragma once
// The door's one input loop and the watch it keeps over the session.
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "frame/answer.h"
#include "frame/prompt.h"

namespace alms {

struct DoorFramework;

class Input {
 public:
  explicit Input(DoorFramework& fw) : fw_(fw) {}

  // Writes the prompt, then reads the caller's (or the sysop's) typing
  // until Enter, maxLength with autoEnter, or the time limit.
  Answer getInput(const Prompt& prompt, const AnswerRules& rules);
  // A question for the caller, as getInput, but a time-out is never the
  // answer: the typing is taken back and the same prompt asked again, the
  // caller's idle time running on; a chat or shell does not use up the time.
  Answer getAnswer(const Prompt& prompt, const AnswerRules& rules);
  void watchSession(int32_t& lastKeyTime);
  [[noreturn]] void handleCarrierLoss();
  void detectAnsi();
  // Both return the key that ended the prompt ("E" to exit).
  Answer pressEnter();
  Answer pressEnterOrExit();
  // First byte + 256 × second byte of a key text.
  static uint16_t keyCode(std::string_view keyText);
  // Seconds of the day now.
  int32_t secondsOfDay() const;
  // Takes the carrier-lost event if raised (runs handleCarrierLoss).
  void takeCarrierEvent();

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

  DoorFramework& fw_;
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
