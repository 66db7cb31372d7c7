// Arbitrary bytes as a UTF-8 caller's typing, decoded whole and in pieces
// cut where the input says: both give the same CP437 text, which holds no
// control code a multi-byte character could have smuggled in; and the
// caller's copy of any CP437 text decodes back to its printable bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/utf8_caller_codec.h"

namespace {

using namespace alms;

std::string decode(Utf8InputDecoder& decoder, std::string_view bytes) {
  std::string out;
  for (const unsigned char b : bytes) {
    if (const auto code = decoder.take(b)) out.push_back(static_cast<char>(*code));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);

  Utf8InputDecoder whole;
  const std::string once = decode(whole, in);
  for (const unsigned char b : once) {
    // A control code comes only from the same single byte in the input.
    if ((b < 0x20 || b == 0x7F) && in.find(static_cast<char>(b)) == std::string_view::npos) {
      std::abort();
    }
  }
  const std::size_t cut = data[0] % (in.size() + 1);
  Utf8InputDecoder pieces;
  if (decode(pieces, in.substr(0, cut)) + decode(pieces, in.substr(cut)) != once) std::abort();
  if (whole.pending() != pieces.pending()) std::abort();

  // Out and back: printable bytes survive, the PC's symbols among the
  // control codes do not (they would arrive as keys).
  const std::string sent = cp437ToUtf8Terminal(in);
  Utf8InputDecoder back;
  std::string printable;
  for (const unsigned char b : in) {
    const bool control = b < 0x20 || b == 0x7F;
    const bool keptAsIs =
        b == 0 || b == 7 || b == 8 || b == 9 || b == 10 || b == 12 || b == 13 || b == 27;
    if (!control || keptAsIs) printable.push_back(static_cast<char>(b));
  }
  if (decode(back, sent) != printable || back.pending()) std::abort();
  return 0;
}
