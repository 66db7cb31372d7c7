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

 private:
  DoorFramework& fw_;
};

}  // namespace alms
