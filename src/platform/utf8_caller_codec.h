#pragma once
// The door's CP437 text to and from a caller whose terminal speaks UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace alms {

// The caller's copy of output: each byte as the character the local screen
// shows for it, except the bytes the door sends as control codes (NUL, BEL,
// BS, TAB, LF, FF, CR, ESC), which stay as they are, so line ends, clearing
// and escape sequences (all ASCII) work unchanged.
std::string cp437ToUtf8Terminal(std::string_view bytes);

// What the caller types, back into CP437, a received byte at a time, so a
// character split across reads is joined.
class Utf8InputDecoder {
 public:
  // The CP437 byte that this byte completes, if any: ASCII as it is, and a
  // character that CP437 has among 128-255. A character it lacks (or has
  // only among the control codes, where it would act as a key) and a
  // malformed sequence give nothing; the byte that breaks a sequence is
  // read afresh.
  std::optional<uint8_t> take(uint8_t byte);
  // Forgets an unfinished character (input flushed).
  void reset() { pending_.clear(); }
  // The first bytes of a character wait for the rest.
  bool pending() const { return !pending_.empty(); }

 private:
  std::string pending_;  // never more than the 3 first bytes of one character
};

}  // namespace alms
