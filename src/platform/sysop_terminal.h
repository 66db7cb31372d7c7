#pragma once
// The sysop's real terminal: shows the TextScreen and reads keys as PC key
// codes (a character code, or scan code × 256 for an extended key).
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/text_screen.h"

namespace alms {

class SysopTerminal {
 public:
  virtual ~SysopTerminal() = default;
  // Draws the cells that changed since the last show.
  virtual void show(const TextScreen& screen) = 0;
  // A waiting key, without blocking.
  virtual std::optional<uint16_t> readKey() = 0;
  // Descriptor to poll for keys; -1 when there is no keyboard.
  virtual int keyboardFd() const = 0;
  // Hands the terminal to another program (the sysop's shell) and back.
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

// No sysop terminal: nothing is shown, no keys come. Tests push keys into it.
class HeadlessTerminal : public SysopTerminal {
 public:
  void show(const TextScreen&) override {}
  std::optional<uint16_t> readKey() override;
  int keyboardFd() const override { return -1; }
  void suspend() override {}
  void resume() override {}
  void pushKey(uint16_t code);

 private:
  std::deque<uint16_t> keys_;
};

}  // namespace alms
