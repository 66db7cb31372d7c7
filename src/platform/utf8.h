#pragma once
// UTF-8 as Unicode defines it: what the bytes at the front of a buffer hold
// (a whole character, a malformed sequence, or the start of one cut short),
// and the bytes of a code point.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace alms {

struct Utf8Sequence {
  enum class Kind : uint8_t {
    character,  // codePoint, in length bytes
    malformed,  // drop length bytes; the byte after them may start a character
    partial,    // a well-formed start: wait for more bytes
  };
  Kind kind = Kind::partial;
  char32_t codePoint = 0;
  size_t length = 0;
  bool operator==(const Utf8Sequence&) const = default;
};

// Reads the sequence at the front of bytes (which must not be empty).
// Overlong forms, surrogates and code points past U+10FFFF are malformed,
// and so is a lead byte without its continuation: only the bytes before the
// one that broke the sequence are dropped, never that byte itself.
Utf8Sequence scanUtf8(std::string_view bytes);

// Appends the UTF-8 bytes of a code point (U+10FFFF at most).
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace alms
