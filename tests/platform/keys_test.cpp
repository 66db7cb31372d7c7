/*
 * Tests key decoding in two layers. decodeKey reads one key from the front of a byte buffer and
 * reports its kind, PC key code and bytes consumed. KeyDecoder buffers fed bytes with their
 * arrival times and hands out codes one at a time through next. A table drives decodeKey, and
 * separate tests cover the escape timeout, split and batched input, floods and the curses key
 * mapping.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include <string>
#include <vector>

namespace alms {

// gtest finds this by argument-dependent lookup in alms, so a failing comparison prints kind, code
// in hex and length.
void PrintTo(const DecodedKey& d, std::ostream* os) {
  *os << "{kind " << int(d.kind) << ", code " << std::hex << d.code << std::dec << ", length "
      << d.length << "}";
}

namespace {

using Kind = DecodedKey::Kind;

// One table row: name becomes the test's suffix through the lambda closing the instantiation, and
// expected is the whole DecodedKey decodeKey must return for bytes.
struct KeyCase {
  const char* name;
  std::string bytes;
  DecodedKey expected;
};

class DecodeKey : public testing::TestWithParam<KeyCase> {};

TEST_P(DecodeKey, FrontOfTheBuffer) { EXPECT_EQ(decodeKey(GetParam().bytes), GetParam().expected); }

// k is a recognised key that used length bytes, and skip is an unrecognised run of length bytes
// with code 0. partial, with length 0, means the buffer ends before a key is complete, so nothing
// is consumed yet.
DecodedKey k(uint16_t code, size_t length) { return {Kind::key, code, length}; }
DecodedKey skip(size_t length) { return {Kind::ignored, 0, length}; }
const DecodedKey partial{Kind::partial, 0, 0};

// Special keys carry their code in the high byte with a zero low byte, for example 0x3B00 for F1
// through 0x4400 for F10, while plain characters keep their value. Alt with either letter case
// gives the same code. ESC ESC yields a lone escape of length 1, and an unknown CSI is skipped up
// to its final byte or up to a control byte.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeKey,
    testing::Values(
        KeyCase{"upCsi", "\x1b[A", k(key::up, 3)}, KeyCase{"downCsi", "\x1b[B", k(key::down, 3)},
        KeyCase{"rightCsi", "\x1b[C", k(key::right, 3)},
        KeyCase{"leftCsi", "\x1b[D", k(key::left, 3)}, KeyCase{"upSs3", "\x1bOA", k(0x4800, 3)},
        KeyCase{"leftSs3", "\x1bOD", k(0x4B00, 3)}, KeyCase{"homeCsi", "\x1b[H", k(0x4700, 3)},
        KeyCase{"homeTilde", "\x1b[1~", k(0x4700, 4)}, KeyCase{"homeSs3", "\x1bOH", k(0x4700, 3)},
        KeyCase{"endTilde", "\x1b[4~", k(0x4F00, 4)}, KeyCase{"pageUp", "\x1b[5~", k(0x4900, 4)},
        KeyCase{"pageDown", "\x1b[6~", k(0x5100, 4)}, KeyCase{"f1Ss3", "\x1bOP", k(0x3B00, 3)},
        KeyCase{"f4Ss3", "\x1bOS", k(0x3E00, 3)}, KeyCase{"f1Tilde", "\x1b[11~", k(0x3B00, 5)},
        KeyCase{"f1LinuxConsole", "\x1b[[A", k(0x3B00, 4)}, KeyCase{"f5", "\x1b[15~", k(0x3F00, 5)},
        KeyCase{"f6", "\x1b[17~", k(0x4000, 5)}, KeyCase{"f7", "\x1b[18~", k(0x4100, 5)},
        KeyCase{"f8", "\x1b[19~", k(0x4200, 5)}, KeyCase{"f9", "\x1b[20~", k(0x4300, 5)},
        KeyCase{"f10", "\x1b[21~", k(0x4400, 5)}, KeyCase{"altX", "\x1bx", k(0x2D00, 2)},
        KeyCase{"altShiftX", "\x1bX", k(0x2D00, 2)}, KeyCase{"altN", "\x1bn", k(0x3100, 2)},
        KeyCase{"altQ", "\x1bq", k(0x1000, 2)}, KeyCase{"altP", "\x1bp", k(0x1900, 2)},
        KeyCase{"alt0",
                "\x1b"
                "0",
                k(0x8100, 2)},
        KeyCase{"keyAfterTheSequenceIsLeft", "\x1b[Ax", k(key::up, 3)},
        KeyCase{"loneEscIsPartial", "\x1b", partial},
        KeyCase{"escBracketIsPartial", "\x1b[", partial},
        KeyCase{"unfinishedTildeIsPartial", "\x1b[2", partial},
        KeyCase{"unfinishedLinuxF1IsPartial", "\x1b[[", partial},
        KeyCase{"escOIsPartial", "\x1bO", partial},
        KeyCase{"escEscIsEscape", "\x1b\x1b[A", k(27, 1)},
        KeyCase{"unknownCsiSkippedWhole", "\x1b[1;5Ax", skip(6)},
        KeyCase{"unknownSs3Skipped", "\x1bOZ", skip(3)},
        KeyCase{"unknownAltSkipped", "\x1b-", skip(2)},
        KeyCase{"brokenCsiSkippedUpToTheControlByte", "\x1b[12\r", skip(4)},
        KeyCase{"printable", "a", k('a', 1)}, KeyCase{"enter", "\r", k(13, 1)},
        KeyCase{"lineFeedIsEnter", "\n", k(13, 1)}, KeyCase{"backspace", "\b", k(8, 1)},
        KeyCase{"deleteIsBackspace", "\x7f", k(8, 1)},
        KeyCase{"controlKeyAsItself", "\x01", k(1, 1)},
        KeyCase{"utf8ToCp437", "\xc3\xa9", k(0x82, 2)},
        KeyCase{"utf8Unfinished", "\xe2\x96", partial},
        KeyCase{"utf8WithoutCp437Skipped", "\xe2\x82\xac", skip(3)},
        KeyCase{"strayContinuationSkipped", "\x80", skip(1)}),
    [](const auto& info) { return std::string(info.param.name); });

// With a 100 ms timeout an ESC fed at 1000 is still held at 1099, because it could begin a
// sequence. It comes out as escape exactly at 1100.
TEST(KeyDecoder, LoneEscapeComesOutOnlyAfterTheTimeout) {
  KeyDecoder d(100);
  d.feed("\x1b", 1000);
  EXPECT_EQ(d.next(1000), std::nullopt);
  EXPECT_EQ(d.next(1099), std::nullopt);
  EXPECT_EQ(d.next(1100), key::escape);
  EXPECT_FALSE(d.pending());
}

// Pieces fed at 0, 20 and 40 join into ESC [ 2 1 ~. Each gap stays under the 100 ms timeout, so
// the ESC is never released alone and only f10 comes out.
TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder d(100);
  d.feed("\x1b", 0);
  EXPECT_EQ(d.next(10), std::nullopt);
  d.feed("[2", 20);
  EXPECT_EQ(d.next(30), std::nullopt);
  d.feed("1~", 40);
  EXPECT_EQ(d.next(50), key::f10);
  EXPECT_EQ(d.next(50), std::nullopt);
}

// Six codes come from one feed. The unknown ESC [ 5 ; 3 ~ produces none, DEL becomes 8 and CR
// becomes 13.
TEST(KeyDecoder, SeveralKeysInOneRead) {
  KeyDecoder d;
  d.feed("a\x1b[Bb\x1bx\x7f\x1b[5;3~\r", 0);
  std::vector<uint16_t> got;
  while (auto code = d.next(0)) got.push_back(*code);
  EXPECT_EQ(got, (std::vector<uint16_t>{'a', key::down, 'b', key::altX, 8, 13}));
}

// Once the timeout passes, a held ESC [ splits: escape comes out first, then the bracket as an
// ordinary character.
TEST(KeyDecoder, TimedOutEscBracketGivesEscapeThenTheBracket) {
  KeyDecoder d(100);
  d.feed("\x1b[", 0);
  EXPECT_EQ(d.next(200), key::escape);
  EXPECT_EQ(d.next(200), '[');
}

// 100000 bytes fed at once yield fewer than 100000 keys, so part of a flood is dropped rather than
// all of it buffered. The cap itself is not pinned.
TEST(KeyDecoder, AFloodIsCappedNotHeldWithoutBound) {
  KeyDecoder d;
  d.feed(std::string(100000, 'z'), 0);
  int count = 0;
  while (d.next(0)) ++count;
  EXPECT_GT(count, 0);
  EXPECT_LT(count, 100000);
}

// KEY_MOUSE has no PC code and yields nullopt, and F3 is checked by its raw value.
TEST(CursesKeys, MapToPcCodes) {
  EXPECT_EQ(pcKeyFromCurses(KEY_UP), key::up);
  EXPECT_EQ(pcKeyFromCurses(KEY_DOWN), key::down);
  EXPECT_EQ(pcKeyFromCurses(KEY_LEFT), key::left);
  EXPECT_EQ(pcKeyFromCurses(KEY_RIGHT), key::right);
  EXPECT_EQ(pcKeyFromCurses(KEY_HOME), key::home);
  EXPECT_EQ(pcKeyFromCurses(KEY_NPAGE), key::pageDown);
  EXPECT_EQ(pcKeyFromCurses(KEY_F(1)), key::f1);
  EXPECT_EQ(pcKeyFromCurses(KEY_F(3)), 0x3D00);
  EXPECT_EQ(pcKeyFromCurses(KEY_F(10)), key::f10);
  EXPECT_EQ(pcKeyFromCurses(KEY_BACKSPACE), 8);
  EXPECT_EQ(pcKeyFromCurses(KEY_ENTER), 13);
  EXPECT_EQ(pcKeyFromCurses(KEY_MOUSE), std::nullopt);
}

}  // namespace
}  // namespace alms
