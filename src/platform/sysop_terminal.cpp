/*
 * HeadlessTerminal hands out pushed keys first in, first out, one per readKey, and nothing when
 * empty.
 */
#include "platform/sysop_terminal.h"

namespace alms {

std::optional<uint16_t> HeadlessTerminal::readKey() {
  if (keys_.empty()) return std::nullopt;
  uint16_t code = keys_.front();
  keys_.pop_front();
  return code;
}

void HeadlessTerminal::pushKey(uint16_t code) { keys_.push_back(code); }

}  // namespace alms
