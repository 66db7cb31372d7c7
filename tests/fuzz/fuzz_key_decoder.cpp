// Arbitrary bytes as the sysop's keys, fed in pieces at made-up times. Every
// key handed out must be a PC key code: a character below 256 or a scan
// code times 256.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/keys.h"

namespace {

using namespace alms;

void expectPcCode(uint16_t code) {
  if (code >= 256 && code % 256 != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);

  // The decoder alone on every suffix: a whole key or sequence takes at
  // least one byte and never more than there are.
  for (std::size_t at = 0; at < in.size(); ++at) {
    const std::string_view rest = in.substr(at);
    const DecodedKey d = decodeKey(rest);
    if (d.kind == DecodedKey::Kind::key) expectPcCode(d.code);
    if (d.kind != DecodedKey::Kind::partial && (d.length == 0 || d.length > rest.size())) {
      std::abort();
    }
  }

  // Pieces: a length byte, a time step byte, then that many key bytes. The
  // steps straddle the ESC time-out so both outcomes of a lone ESC are met.
  KeyDecoder decoder(100);
  int64_t now = 0;
  while (in.size() >= 2) {
    const std::size_t length = static_cast<unsigned char>(in[0]) % 16;
    now += static_cast<unsigned char>(in[1]);
    in.remove_prefix(2);
    const std::string_view piece = in.substr(0, length);
    in.remove_prefix(piece.size());
    decoder.feed(piece, now);
    // The loop must end: each key taken shortens the buffer.
    for (int guard = 0; guard <= 256; ++guard) {
      const auto key = decoder.next(now);
      if (!key) break;
      expectPcCode(*key);
      if (guard == 256) std::abort();
    }
  }
  // Long after the last byte everything left comes out or is dropped.
  now += 1000;
  for (int guard = 0; guard <= 256; ++guard) {
    const auto key = decoder.next(now);
    if (!key) break;
    expectPcCode(*key);
    if (guard == 256) std::abort();
  }
  if (decoder.pending()) std::abort();

  // The ncurses key numbers, any int the library could hand over.
  if (size >= 4) {
    int curses = 0;
    for (int i = 0; i < 4; ++i)
      curses = static_cast<int>((static_cast<unsigned>(curses) << 8) | data[i]);
    if (const auto key = pcKeyFromCurses(curses)) expectPcCode(*key);
    if (const auto key = pcKeyFromCurses(curses & 0x3FF)) expectPcCode(*key);
  }
  return 0;
}
