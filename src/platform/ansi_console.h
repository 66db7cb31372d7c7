#pragma once
// Interprets the byte stream written to the local "console device" the way
// a DOS ANSI driver does, into the TextScreen. Survives any split of the
// stream across writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace alms {

class AnsiConsole {
 public:
  explicit AnsiConsole(TextScreen& screen) : screen_(screen) {}
  // ESC [ row;col H/f, A-D, s/u, J, K, m (0, 1 bold, 5 blink, 30-37, 40-47).
  void write(std::string_view bytes);

 private:
  enum class State : uint8_t { ground, escape, csi };
  // Longest parameter text kept for one sequence: a real selection needs a
  // dozen bytes, and a file or caller must not grow the buffer without end.
  static constexpr size_t kMaxParams = 32;

  void dispatch(uint8_t final);
  void eraseInDisplay(int mode);
  void eraseInLine(int mode);

  TextScreen& screen_;
  State state_ = State::ground;
  std::string params_;
  bool overflow_ = false;  // the sequence outgrew kMaxParams and is dropped
  int savedRow_ = 1, savedCol_ = 1;
  // The renditions the stream selected, as a caller's terminal keeps them:
  // only ESC[0m resets them. A colour the framework sets on the screen for
  // its own writes does not leak into the next selection (a "5;31;40"
  // after an ESC[0m is dark red, as the caller sees it).
  uint8_t rendition_ = 0x07;
};

}  // namespace alms
