/*
 * Turns the bytes a terminal sends, and ncurses key numbers, into PC key codes. decodeKey looks at
 * the first byte and hands ESC sequences to decodeEscape, bytes of 0x80 and up to decodeUtf8
 * (mapped to CP437), and takes anything else as a single-byte key. KeyDecoder keeps fed bytes in a
 * buffer and calls decodeKey on its front until it gets a key or a partial sequence. A partial
 * sequence waits until the caller's clock shows the time-out has passed since the last feed.
 */
#include "platform/keys.h"

// ncurses function macros (erase, move...) would clash with member names.
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace alms {

namespace {

constexpr uint8_t kEsc = 27;

// One terminal byte string and the PC code it stands for; decodeEscape searches these in table
// order.
struct Sequence {
  std::string_view bytes;
  uint16_t code;
};

// Sequences of xterm, the Linux console, rxvt and VT100 application mode.
constexpr Sequence kSequences[] = {
    {"\x1b[A", key::up},      {"\x1b[B", key::down},      {"\x1b[C", key::right},
    {"\x1b[D", key::left},    {"\x1bOA", key::up},        {"\x1bOB", key::down},
    {"\x1bOC", key::right},   {"\x1bOD", key::left},      {"\x1b[H", key::home},
    {"\x1bOH", key::home},    {"\x1b[1~", key::home},     {"\x1b[7~", key::home},
    {"\x1b[F", key::end},     {"\x1bOF", key::end},       {"\x1b[4~", key::end},
    {"\x1b[8~", key::end},    {"\x1b[2~", key::insert},   {"\x1b[3~", key::del},
    {"\x1b[5~", key::pageUp}, {"\x1b[6~", key::pageDown}, {"\x1bOP", key::f1},
    {"\x1bOQ", key::f2},      {"\x1bOR", key::f3},        {"\x1bOS", key::f4},
    {"\x1b[11~", key::f1},    {"\x1b[12~", key::f2},      {"\x1b[13~", key::f3},
    {"\x1b[14~", key::f4},    {"\x1b[[A", key::f1},       {"\x1b[[B", key::f2},
    {"\x1b[[C", key::f3},     {"\x1b[[D", key::f4},       {"\x1b[[E", key::f5},
    {"\x1b[15~", key::f5},    {"\x1b[17~", key::f6},      {"\x1b[18~", key::f7},
    {"\x1b[19~", key::f8},    {"\x1b[20~", key::f9},      {"\x1b[21~", key::f10},
    {"\x1b[23~", key::f11},   {"\x1b[24~", key::f12},
};

// Alt + a letter or digit arrives as ESC and the key; the PC reports the
// key's scan code. Rows of the keyboard with the scan code of their first
// key. "O" is left out: ESC O starts the terminal's application keys.
struct KeyRow {
  std::string_view keys;
  uint8_t firstScan;
};
// The scan code is firstScan plus the letter's place in its row, shifted into the high byte. For
// example, Alt+S is at index 1 of "ASDFGHJKL", so 0x1E + 1 = 0x1F gives 0x1F00.
constexpr KeyRow kAltRows[] = {
    {"QWERTYUI", 0x10}, {"P", 0x19}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}, {"1234567890", 0x78},
};

// Lower case is folded to upper so Alt+s and Alt+S give the same code; bytes in no row give
// nullopt.
std::optional<uint16_t> altKey(uint8_t b) {
  if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
  for (const KeyRow& row : kAltRows) {
    const size_t at = row.keys.find(static_cast<char>(b));
    if (at != std::string_view::npos) return static_cast<uint16_t>((row.firstScan + at) << 8);
  }
  return std::nullopt;
}

// ECMA-48 CSI byte classes: parameter and intermediate bytes 0x20–0x3F, final bytes 0x40–0x7E.
bool isParamOrIntermediate(uint8_t b) { return b >= 0x20 && b <= 0x3F; }
bool isFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// Longest CSI sequence we wait for before calling it garbage.
constexpr size_t kMaxCsi = 16;

DecodedKey keyOf(uint16_t code, size_t length) { return {DecodedKey::Kind::key, code, length}; }
DecodedKey ignored(size_t length) { return {DecodedKey::Kind::ignored, 0, length}; }
// A default DecodedKey is partial with length 0.
constexpr DecodedKey kPartial{};

// A code point with no CP437 equivalent is skipped whole rather than turned into a key.
DecodedKey decodeUtf8(std::string_view bytes) {
  const Utf8Sequence s = scanUtf8(bytes);
  if (s.kind == Utf8Sequence::Kind::partial) return kPartial;
  if (s.kind == Utf8Sequence::Kind::malformed) return ignored(s.length);
  const auto code = unicodeToCp437(s.codePoint);
  return code ? keyOf(*code, s.length) : ignored(s.length);
}

// Whole matches are tried before prefixes, so a buffer holding a known sequence plus more bytes
// yields that key. A buffer that is the start of any table entry waits.
DecodedKey decodeEscape(std::string_view bytes) {
  for (const Sequence& s : kSequences) {
    if (bytes.starts_with(s.bytes)) return keyOf(s.code, s.bytes.size());
  }
  for (const Sequence& s : kSequences) {
    if (s.bytes.starts_with(bytes)) return kPartial;
  }
  if (bytes.size() < 2) return kPartial;
  const auto second = static_cast<uint8_t>(bytes[1]);
  // An unknown CSI is skipped up to its final byte. For example, "\x1b[1;5A" reaches 'A' at i = 5
  // and is ignored(6). A stray byte ends it without being consumed. Past 16 bytes the scan gives
  // up.
  if (second == '[') {
    for (size_t i = 2; i < bytes.size(); ++i) {
      const auto b = static_cast<uint8_t>(bytes[i]);
      if (isFinal(b)) return ignored(i + 1);
      if (!isParamOrIntermediate(b) || i >= kMaxCsi) return ignored(i);
    }
    return kPartial;
  }
  if (second == 'O') return bytes.size() < 3 ? kPartial : ignored(3);
  // ESC ESC: the first was the Escape key on its own.
  if (second == kEsc) return keyOf(key::escape, 1);
  // Any other byte after ESC drops both bytes.
  if (auto alt = altKey(second)) return keyOf(*alt, 2);
  return ignored(2);
}

struct CursesKey {
  int curses;
  uint16_t code;
};

// The keypad corners A1, A3, C1 and C3 stand for Home, PgUp, End and PgDn.
constexpr CursesKey kCursesKeys[] = {
    {KEY_UP, key::up},        {KEY_DOWN, key::down},      {KEY_LEFT, key::left},
    {KEY_RIGHT, key::right},  {KEY_HOME, key::home},      {KEY_END, key::end},
    {KEY_PPAGE, key::pageUp}, {KEY_NPAGE, key::pageDown}, {KEY_IC, key::insert},
    {KEY_DC, key::del},       {KEY_A1, key::home},        {KEY_A3, key::pageUp},
    {KEY_C1, key::end},       {KEY_C3, key::pageDown},    {KEY_BACKSPACE, key::backspace},
    {KEY_ENTER, key::enter},  {KEY_F(11), key::f11},      {KEY_F(12), key::f12},
    {KEY_FIND, key::home},    {KEY_SELECT, key::end},
};

}  // namespace

// DEL (127) becomes backspace and LF becomes enter. CR and other control bytes pass through as
// their own codes.
DecodedKey decodeKey(std::string_view bytes) {
  const auto b = static_cast<uint8_t>(bytes[0]);
  if (b == kEsc) return decodeEscape(bytes);
  if (b >= 0x80) return decodeUtf8(bytes);
  if (b == 127) return keyOf(key::backspace, 1);
  if (b == '\n') return keyOf(key::enter, 1);
  return keyOf(b, 1);
}

std::optional<uint16_t> pcKeyFromCurses(int cursesKey) {
  // PC scan codes for F1–F10 run consecutively, so KEY_F(3) gives 0x3B00 + 2 × 0x100 = 0x3D00. F11
  // and F12 are not in that run and come from the table.
  if (cursesKey >= KEY_F(1) && cursesKey <= KEY_F(10)) {
    return static_cast<uint16_t>(key::f1 + (cursesKey - KEY_F(1)) * 0x100);
  }
  for (const CursesKey& k : kCursesKeys) {
    if (k.curses == cursesKey) return k.code;
  }
  return std::nullopt;
}

// Empty input leaves the clock alone, so the time-out counts from the last real bytes. Bytes past
// the buffer limit are dropped.
void KeyDecoder::feed(std::string_view bytes, int64_t nowMs) {
  if (bytes.empty()) return;
  const size_t room = kMaxBuffer - buffer_.size();
  buffer_.append(bytes.substr(0, room));
  lastFeedMs_ = nowMs;
}

// With a 100 ms time-out, an ESC fed at 1000 gives nullopt at next(1050) and escape at next(1100).
std::optional<uint16_t> KeyDecoder::next(int64_t nowMs) {
  while (!buffer_.empty()) {
    const DecodedKey d = decodeKey(buffer_);
    switch (d.kind) {
      case DecodedKey::Kind::key:
        buffer_.erase(0, d.length);
        return d.code;
      case DecodedKey::Kind::ignored:
        buffer_.erase(0, d.length);
        break;
      case DecodedKey::Kind::partial:
        if (nowMs - lastFeedMs_ < timeoutMs_) return std::nullopt;
        // Timed out: an ESC on its own was the Escape key; a cut-off
        // character is dropped.
        if (static_cast<uint8_t>(buffer_[0]) == kEsc) {
          buffer_.erase(0, 1);
          return key::escape;
        }
        buffer_.erase(0, 1);
        break;
    }
  }
  return std::nullopt;
}

}  // namespace alms
