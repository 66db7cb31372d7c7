#include "platform/utf8_line.h"

#include <string>

namespace alms {

Utf8Line::Utf8Line(std::unique_ptr<CallerLine> line) : line_(std::move(line)) {}

void Utf8Line::flushInput() {
  line_->flushInput();
  decoder_.reset();
  ready_.reset();
}

bool Utf8Line::byteAvailable() {
  // What the line holds is decoded, and the descriptor read once at most: a
  // caller sending bytes that decode to nothing must not hold the door here.
  bool mayRead = true;
  while (!ready_) {
    if (!line_->inputBuffered()) {
      if (!mayRead) break;
      mayRead = false;
    }
    const int byte = line_->readByte();
    if (byte < 0) break;
    ready_ = decoder_.take(static_cast<uint8_t>(byte));
    if (!ready_) ++dropped_;
  }
  return ready_.has_value();
}

int Utf8Line::readByte() {
  if (!byteAvailable()) return -1;
  const uint8_t byte = *ready_;
  ready_.reset();
  return byte;
}

void Utf8Line::send(std::string_view bytes) { line_->send(cp437ToUtf8Terminal(bytes)); }

std::unique_ptr<CallerLine> speakUtf8(std::unique_ptr<CallerLine> line) {
  if (!line) return nullptr;
  return std::make_unique<Utf8Line>(std::move(line));
}

}  // namespace alms
