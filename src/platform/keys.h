#pragma once
// The sysop's keys as PC key codes: a character code, or the scan code × 256
// for an extended key. Decodes the bytes a terminal sends for a key (the one
// place that knows terminal key sequences) and ncurses' own key numbers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace alms {

namespace key {
inline constexpr uint16_t backspace = 8;
inline constexpr uint16_t tab = 9;
inline constexpr uint16_t enter = 13;
inline constexpr uint16_t escape = 27;
inline constexpr uint16_t f1 = 0x3B00, f2 = 0x3C00, f3 = 0x3D00, f4 = 0x3E00, f5 = 0x3F00;
inline constexpr uint16_t f6 = 0x4000, f7 = 0x4100, f8 = 0x4200, f9 = 0x4300, f10 = 0x4400;
inline constexpr uint16_t f11 = 0x8500, f12 = 0x8600;
inline constexpr uint16_t home = 0x4700, up = 0x4800, pageUp = 0x4900;
inline constexpr uint16_t left = 0x4B00, right = 0x4D00;
inline constexpr uint16_t end = 0x4F00, down = 0x5000, pageDown = 0x5100;
inline constexpr uint16_t insert = 0x5200, del = 0x5300;
inline constexpr uint16_t altX = 0x2D00, altN = 0x3100;
}  // namespace key

// What the bytes at the front of a buffer hold.
struct DecodedKey {
  enum class Kind : uint8_t {
    key,      // a whole key: code, length bytes
    ignored,  // a whole sequence of a key we do not use: skip length bytes
    partial,  // the start of a longer sequence: wait for more (or time out)
  };
  Kind kind = Kind::partial;
  uint16_t code = 0;
  size_t length = 0;
  bool operator==(const DecodedKey&) const = default;
};

// Decodes the key at the front of bytes (which must not be empty). A lone
// ESC is partial: only a time-out tells it from the start of a sequence.
DecodedKey decodeKey(std::string_view bytes);

// The PC code of an ncurses KEY_* number, if it is a key we know.
std::optional<uint16_t> pcKeyFromCurses(int cursesKey);

// Buffers key bytes and hands out whole keys. Time is passed in, so the
// ESC time-out is decided by the caller's clock.
class KeyDecoder {
 public:
  explicit KeyDecoder(int64_t escapeTimeoutMs = 100) : timeoutMs_(escapeTimeoutMs) {}
  void feed(std::string_view bytes, int64_t nowMs);
  // The next whole key. An unfinished sequence that has waited the time-out
  // gives its ESC as a key of its own; the rest is decoded afresh.
  std::optional<uint16_t> next(int64_t nowMs);
  bool pending() const { return !buffer_.empty(); }

 private:
  // Keys arrive a few bytes at a time; a paste larger than this is cut
  // rather than held without bound.
  static constexpr size_t kMaxBuffer = 256;
  int64_t timeoutMs_;
  int64_t lastFeedMs_ = 0;
  std::string buffer_;
};

}  // namespace alms
