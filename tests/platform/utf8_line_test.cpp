#include "platform/utf8_line.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "line_pairs.h"
#include "platform/fd_line.h"
#include "platform/telnet_line.h"

namespace alms {
namespace {

using namespace alms::linetest;

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

struct Utf8OverSocket {
  SocketPair s;
  Utf8Line line{std::make_unique<FdLine>(s.door, s.door, false)};
};

TEST(Utf8Line, SendsCp437AsUtf8) {
  Utf8OverSocket u;
  u.line.send("\x1b[1;1H\xc9\xcd\xbb Jos\x82\r\n");
  EXPECT_EQ(takeWaiting(u.s.peer), "\x1b[1;1H\u2554\u2550\u2557 Jos\u00E9\r\n");
}

TEST(Utf8Line, ReadsUtf8AsCp437) {
  Utf8OverSocket u;
  put(u.s.peer, "Jos\xc3\xa9\xe2\x82\xac\x80!\r");
  EXPECT_TRUE(u.line.byteAvailable());
  EXPECT_EQ(readAll(u.line), "Jos\x82!\r");
  EXPECT_FALSE(u.line.byteAvailable());
}

TEST(Utf8Line, PartOfACharacterIsNoByteWaiting) {
  Utf8OverSocket u;
  put(u.s.peer, "\xe2\x95");
  EXPECT_FALSE(u.line.byteAvailable());
  EXPECT_EQ(u.line.readByte(), -1);
  // Nothing hidden from a poll: the wait for the rest sleeps on the socket.
  EXPECT_FALSE(u.line.inputBuffered());
  put(u.s.peer, "\x94");
  EXPECT_TRUE(u.line.byteAvailable());
  EXPECT_EQ(u.line.readByte(), 0xC9);
  EXPECT_EQ(u.line.readByte(), -1);
}

TEST(Utf8Line, ABytePastTheOneReadStillCountsAsWaiting) {
  Utf8OverSocket u;
  put(u.s.peer, "\xc3\xa9z");
  EXPECT_EQ(u.line.readByte(), 0x82);
  // "z" is in the line's buffer, where a poll on the socket cannot see it.
  EXPECT_TRUE(u.line.inputBuffered());
  EXPECT_EQ(u.line.readByte(), 'z');
  EXPECT_FALSE(u.line.inputBuffered());
}

TEST(Utf8Line, FlushDropsAnUnfinishedCharacter) {
  Utf8OverSocket u;
  put(u.s.peer, "\xc3");
  EXPECT_FALSE(u.line.byteAvailable());
  u.line.flushInput();
  put(u.s.peer, "\xa9q");
  EXPECT_EQ(readAll(u.line), "q");
}

TEST(Utf8Line, BytesThatDecodeToNothingAreReadOneBufferfulPerLook) {
  Utf8OverSocket u;
  put(u.s.peer, std::string(3 * 4096, '\x80'));
  // A caller who sends such bytes without end cannot keep the door in one
  // look: the rest waits on the socket for the next.
  EXPECT_FALSE(u.line.byteAvailable());
  EXPECT_FALSE(u.line.inputBuffered());
  pollfd p{u.s.door, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 1);
  put(u.s.peer, "k");
  EXPECT_EQ(readAll(u.line), "");
  EXPECT_EQ(readAll(u.line), "");
  EXPECT_EQ(readAll(u.line), "k");
}

TEST(Utf8Line, CountsTheBytesItTookInWithoutHandingOneOut) {
  Utf8OverSocket u;
  put(u.s.peer,
      "\x80\xff"
      "a\xc3\xa9");
  EXPECT_EQ(readAll(u.line), "a\x82");
  EXPECT_EQ(u.line.takeDroppedCount(), 3);  // two malformed, the lead of the é
  EXPECT_EQ(u.line.takeDroppedCount(), 0);
}

TEST(Utf8Line, HangUpIsSeenThroughTheWrapper) {
  Utf8OverSocket u;
  u.s.closePeer();
  EXPECT_TRUE(u.line.carrierLost());
}

TEST(Utf8Line, OverTelnetTheProtocolStaysUnderneath) {
  SocketPair s;
  Utf8Line line(std::make_unique<TelnetLine>(s.door));
  takeWaiting(s.peer);  // the door's side of the negotiation
  // The client's Enter as CR NUL, a command between the bytes of a
  // character, a character split across writes.
  put(s.peer, std::string("\xc3", 1) + bytes({255, 241}) + "\xa9\r" + std::string(1, '\0'));
  put(s.peer, "\xe2\x95");
  EXPECT_EQ(readAll(line), "\x82\r");
  put(s.peer, "\x97");
  EXPECT_EQ(readAll(line), "\xbb");
  line.send("\xcd\xff");
  // U+00A0 for 255: the line never sends a byte telnet would have to double.
  EXPECT_EQ(takeWaiting(s.peer), "\u2550\u00A0");
}

TEST(SpeakUtf8, NoLineStaysNoLine) { EXPECT_EQ(speakUtf8(nullptr), nullptr); }

}  // namespace
}  // namespace alms
