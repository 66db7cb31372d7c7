#pragma once
// The door's one input loop and the watch it keeps over the session.
#include <cstdint>
#include <string_view>

namespace alms {

struct DoorFramework;

class Input {
 public:
  explicit Input(DoorFramework& fw) : fw_(fw) {}

  // Result in state.inputText: the typed text, or "-1" when timeLimit ran out.
  void getInput(int maxLength, int32_t timeLimit, int echoFg, int echoBg, int autoEnter,
                std::string_view prompt, int promptFg, int promptBg, int row, int col, int echo);
  void watchSession(int32_t& lastKeyTime);
  [[noreturn]] void handleCarrierLoss();
  void detectAnsi();
  void pressEnter();
  void pressEnterOrExit();
  // First byte + 256 × second byte of a key text.
  static uint16_t keyCode(std::string_view keyText);
  // Seconds of the day now.
  int32_t secondsOfDay() const;
  // Takes the carrier-lost event if raised (runs handleCarrierLoss).
  void takeCarrierEvent();

  // Seconds from one secondsOfDay reading to a later one, across midnight.
  static int32_t secondsBetween(int32_t from, int32_t to);

 private:
  // The status line is redrawn once at each 30-second mark of the clock.
  void statusTick(int32_t now, int32_t previousPass);
  // Time until the clock's next whole second, the nearest deadline of a pass.
  int64_t msToNextSecond();
  // Time to the next second at which a pass has work: a 30-second mark,
  // the keyboard time-out, the idle re-open, the input's time limit.
  int64_t msToNextDeadline(int32_t start, int32_t timeLimit);
  void reopenPort();
  void enterPrompt(std::string_view ansiText, std::string_view plainText);

  DoorFramework& fw_;
  int32_t lastStatusMark_ = -1;  // 30-second mark last drawn
  int32_t seenSecond_ = -1;      // second of the day last seen by a wait
  int64_t secondStartMs_ = 0;    // monotonic time that second began (at the latest)
};

}  // namespace alms
