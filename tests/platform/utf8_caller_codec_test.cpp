/*
 * Covers both directions of the caller's character codec. cp437ToUtf8Terminal turns a whole CP437
 * string into UTF-8 for the caller's terminal. It passes controls and escape sequences through and
 * shows other low bytes and DEL as PC symbols. Utf8InputDecoder takes one byte at a time and gives
 * back a CP437 code only when a complete UTF-8 character has a CP437 form. It drops malformed or
 * unmapped input without losing the byte that follows it. The decode helpers feed bytes through a
 * decoder and collect only the codes it gives back.
 */
#include "platform/utf8_caller_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace alms {
namespace {

// Every byte through one decoder; what comes out.
std::string decode(Utf8InputDecoder& decoder, std::string_view bytes) {
  std::string out;
  for (const unsigned char b : bytes) {
    // take gives an empty optional for a byte that only continues, breaks or completes an unmapped
    // character, so those bytes leave nothing in out.
    if (const auto code = decoder.take(b)) out.push_back(static_cast<char>(*code));
  }
  return out;
}

// Uses a fresh decoder per call so that a character left unfinished by one case cannot spill into
// the next.
std::string decode(std::string_view bytes) {
  Utf8InputDecoder decoder;
  return decode(decoder, bytes);
}

TEST(Cp437ToUtf8Terminal, OutputAsTheCallerSeesIt) {
  const struct {
    std::string cp437, utf8;
  } cases[] = {
      {"Press (ENTER) to Continue", "Press (ENTER) to Continue"},
      {"\xc9\xcd\xcd\xbb", "\u2554\u2550\u2550\u2557"},  // the frame of a form
      {"\xba \xc8\xbc", "\u2551 \u255A\u255D"},
      {"\xc4\xb3\xda\xd9", "\u2500\u2502\u250C\u2518"},
      {"Jos\x82", "Jos\u00E9"},
      {"\xb0\xb1\xb2\xdb\xfe\xff", "\u2591\u2592\u2593\u2588\u25A0\u00A0"},
      // Controls the door sends, and escape sequences, as they are.
      {"\x1b[1;33m\x1b[2J\x1b[H\x1b[6n", "\x1b[1;33m\x1b[2J\x1b[H\x1b[6n"},
      {"\r\n\b \b\a\t\f", "\r\n\b \b\a\t\f"},
      {std::string("line\0\r\n", 7), std::string("line\0\r\n", 7)},
      // Other low bytes and DEL are the PC's symbols, as on the local screen.
      {"\x01\x03\x10\x1e\x7f", "\u263A\u2665\u25BA\u25B2\u2302"},
      {"\x0e\x0f", "\u266B\u263C"},
  };
  // PrintToString shows the failing input with its bytes escaped, because the raw CP437 would
  // print unreadably.
  for (const auto& c : cases) {
    EXPECT_EQ(cp437ToUtf8Terminal(c.cp437), c.utf8) << testing::PrintToString(c.cp437);
  }
}

// Each typed string goes through a new decoder. A lead byte cut off by another lead is dropped,
// and the new lead starts the character, so "\xc3\xc3\xa9" yields one byte. Symbols the output
// side uses for low bytes and DEL decode to nothing, so typed text cannot become a control key.
TEST(Utf8InputDecoder, TypedTextBackToCp437) {
  const struct {
    std::string typed, cp437;
  } cases[] = {
      {"jane\r", "jane\r"},
      {"\x1b[24;80R", "\x1b[24;80R"},  // the ANSI check's answer
      {"\x7f\b", "\x7f\b"},
      {"Jos\xc3\xa9", "Jos\x82"},
      {"\xc3\x89\xc3\xb1\xc3\x9f", "\x90\xa4\xe1"},              // É ñ ß
      {"\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97", "\xc9\xcd\xbb"},  // box drawing
      {"\xc2\xa0", "\xff"},
      // No form in CP437: the character is ignored, the next one kept.
      {"\xe2\x82\xac"
       "5",
       "5"},                                         // €
      {"\xf0\x9f\x98\x80!", "!"},                    // an emoji
      {"\xe2\x98\xba\xe2\x8c\x82\xe2\x86\x91", ""},  // ☺ ⌂ ↑ would arrive as control keys
      // Malformed: dropped, and what follows is still read.
      {"\x82"
       "a",
       "a"},
      {"\xc3"
       "a",
       "a"},
      {"\xe2\x95"
       "a",
       "a"},
      {"\xc3\xc3\xa9", "\x82"},
      {"\xe2\x1b[A", "\x1b[A"},
      {"\xc0\xa9"
       "b",
       "b"},  // overlong ©
      {"\xe0\x80\xa9"
       "c",
       "c"},
      {"\xed\xa0\x80"
       "d",
       "d"},  // a surrogate
      {"\xf4\x90\x80\x80"
       "e",
       "e"},
      {"\xff\xfe"
       "f",
       "f"},
  };
  // Expected results also show that the byte after a dropped sequence is never swallowed,
  // including the ESC of an arrow key.
  for (const auto& c : cases) {
    EXPECT_EQ(decode(c.typed), c.cp437) << testing::PrintToString(c.typed);
  }
}

TEST(Utf8InputDecoder, ACharacterSplitAtEachByteIsJoined) {
  // Characters of two, three and four bytes, each set between "a" and "b".
  for (const std::string character : {"\xc3\xa9", "\xe2\x95\x94", "\xf0\x9f\x98\x80"}) {
    const std::string typed = "a" + character + "b";
    // The stream is split at each position, and the two halves go through one decoder.
    for (size_t cut = 1; cut < typed.size(); ++cut) {
      Utf8InputDecoder decoder;
      const std::string first = decode(decoder, typed.substr(0, cut));
      // The character fills positions 1 to size-2. For "a\xc3\xa9b" (size 4), cut 1 ends after a,
      // so nothing is pending. Cut 2 ends inside é, so it is pending. Cut 3 ends after é, so
      // nothing is pending.
      const bool inside = cut > 1 && cut < typed.size() - 1;
      EXPECT_EQ(decoder.pending(), inside) << cut;
      const std::string whole = first + decode(decoder, typed.substr(cut));
      // The four-byte character has no CP437 form, so only a and b come through.
      const std::string expected = character == "\xc3\xa9"       ? "a\x82"
                                                                   "b"
                                   : character == "\xe2\x95\x94" ? "a\xc9"
                                                                   "b"
                                                                 : "ab";
      EXPECT_EQ(whole, expected) << testing::PrintToString(typed) << " cut at " << cut;
      EXPECT_FALSE(decoder.pending());
    }
  }
}

TEST(Utf8InputDecoder, ResetForgetsAnUnfinishedCharacter) {
  Utf8InputDecoder decoder;
  EXPECT_EQ(decode(decoder, "\xe2\x95"), "");
  EXPECT_TRUE(decoder.pending());
  decoder.reset();
  EXPECT_FALSE(decoder.pending());
  // After reset the lone continuation byte is malformed and dropped, while a still decodes.
  EXPECT_EQ(decode(decoder,
                   "\x94"
                   "a"),
            "a");
}

TEST(Utf8InputDecoder, EveryCp437CharacterFrom128RoundTrips) {
  // Encoding each upper byte and decoding it again must give the same byte. Bytes below 128 are
  // left out, since the low symbols decode to nothing.
  for (int code = 128; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    EXPECT_EQ(decode(cp437ToUtf8Terminal(byte)), byte) << code;
  }
}

}  // namespace
}  // namespace alms
