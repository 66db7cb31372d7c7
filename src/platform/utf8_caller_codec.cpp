#include "platform/utf8_caller_codec.h"

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace alms {

namespace {

bool sentAsControl(uint8_t b) {
  switch (b) {
    case 0:   // padding after a display file's lines
    case 7:   // BEL
    case 8:   // BS
    case 9:   // TAB
    case 10:  // LF
    case 12:  // FF clears a plain-text caller's screen
    case 13:  // CR
    case 27:  // ESC starts every escape sequence
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string cp437ToUtf8Terminal(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const unsigned char b : bytes) {
    if ((b >= 0x20 && b < 0x7F) || sentAsControl(b)) {
      out.push_back(static_cast<char>(b));
    } else {
      appendUtf8(out, cp437ToUnicode(b));
    }
  }
  return out;
}

std::optional<uint8_t> Utf8InputDecoder::take(uint8_t byte) {
  pending_.push_back(static_cast<char>(byte));
  // After a malformed start only the byte just taken is left, read afresh;
  // the loop runs twice at most.
  while (!pending_.empty()) {
    const Utf8Sequence s = scanUtf8(pending_);
    if (s.kind == Utf8Sequence::Kind::partial) return std::nullopt;
    pending_.erase(0, s.length);
    if (s.kind == Utf8Sequence::Kind::malformed) continue;
    if (s.codePoint < 0x80) return static_cast<uint8_t>(s.codePoint);
    const std::optional<uint8_t> code = unicodeToCp437(s.codePoint);
    if (code && *code >= 0x80) return code;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace alms
