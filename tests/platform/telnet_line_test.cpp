#include "platform/telnet_line.h"

#include <string>

#include <gtest/gtest.h>

#include "line_pairs.h"

namespace alms {
namespace {

using namespace alms::linetest;

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

// IAC WILL ECHO, IAC WILL SGA, IAC WILL BINARY, IAC DO BINARY.
const std::string kOpening = bytes({255, 251, 1, 255, 251, 3, 255, 251, 0, 255, 253, 0});

TEST(TelnetLine, OpeningAsksForEchoGoAheadSuppressionAndBinary) {
  SocketPair s;
  TelnetLine line(s.door);
  EXPECT_EQ(takeWaiting(s.peer), kOpening);
}

TEST(TelnetLine, SendDoublesFF) {
  SocketPair s;
  TelnetLine line(s.door);
  takeWaiting(s.peer);
  line.send(
      "a\xff"
      "b\xff\xff");
  EXPECT_EQ(takeWaiting(s.peer),
            "a\xff\xff"
            "b\xff\xff\xff\xff");
}

struct InputCase {
  std::string fromClient;
  std::string seenByDoor;
};

TEST(TelnetLine, InputIsTheDataWithoutCommands) {
  const InputCase cases[] = {
      {"abc", "abc"},
      {"x" + bytes({255, 255}) + "y", "x\xffy"},                                   // escaped 0xFF
      {"a" + bytes({255, 241}) + "b", "ab"},                                       // NOP
      {bytes({255, 253, 1}) + "x", "x"},                                           // DO ECHO
      {"a" + bytes({255, 250, 24, 0}) + "VT100" + bytes({255, 240}) + "b", "ab"},  // TTYPE IS
      {std::string("1\r\0"
                   "2",
                   4),
       "1\r2"},            // Enter as CR NUL
      {"1\r\n2", "1\r2"},  // Enter as CR LF
      {"1\r2", "1\r2"},    // bare CR
      {"1\n2", "1\n2"},    // bare LF
      {"\r\r\n", "\r\r"},
      {std::string("\0", 1), std::string("\0", 1)},  // NUL not after CR
  };
  for (const auto& c : cases) {
    SocketPair s;
    TelnetLine line(s.door);
    put(s.peer, c.fromClient);
    EXPECT_EQ(readAll(line), c.seenByDoor) << testing::PrintToString(c.fromClient);
  }
}

TEST(TelnetLine, LineEndSplitAcrossReadsIsOneCr) {
  SocketPair s;
  TelnetLine line(s.door);
  put(s.peer, "ok\r");
  EXPECT_EQ(readAll(line), "ok\r");
  put(s.peer, "\nnext");
  EXPECT_EQ(readAll(line), "next");
}

TEST(TelnetLine, CommandSplitAcrossReadsIsStillStripped) {
  SocketPair s;
  TelnetLine line(s.door);
  put(s.peer, "a\xff");
  EXPECT_EQ(readAll(line), "a");
  put(s.peer, bytes({253, 3}) + "b");
  EXPECT_EQ(readAll(line), "b");
}

TEST(TelnetLine, AgreementsAreNotAnsweredAndUnknownOptionsRefused) {
  SocketPair s;
  TelnetLine line(s.door);
  takeWaiting(s.peer);
  // DO ECHO, DO SGA, DO BINARY, WILL BINARY agree; WILL NAWS is not wanted.
  put(s.peer, bytes({255, 253, 1, 255, 253, 3, 255, 253, 0, 255, 251, 0, 255, 251, 31}));
  EXPECT_FALSE(line.byteAvailable());
  EXPECT_EQ(takeWaiting(s.peer), bytes({255, 254, 31}));  // DONT NAWS
}

TEST(TelnetLine, FlushInputKeepsTheDecoderInStep) {
  SocketPair s;
  TelnetLine line(s.door);
  put(s.peer, "junk\xff");
  line.flushInput();
  put(s.peer, bytes({241}) + "z");  // ends the NOP begun before the flush
  EXPECT_EQ(readAll(line), "z");
}

TEST(TelnetLine, PeerCloseIsCarrierLoss) {
  SocketPair s;
  TelnetLine line(s.door);
  s.closePeer();
  EXPECT_TRUE(line.carrierLost());
  line.send("after the end");
}

}  // namespace
}  // namespace alms

namespace alms {
namespace {

// Past the protocol library's own buffer for one (about 200 KB) none of the
// payload may come through as typed bytes.
TEST(TelnetLine, HugeSubnegotiationIsDroppedWhole) {
  SocketPair s;
  TelnetLine line(s.door);
  takeWaiting(s.peer);
  std::string got;
  put(s.peer, "a" + bytes({255, 250, 24, 0}));
  got += readAll(line);
  const std::string chunk(4096, 'Z');
  for (int i = 0; i < 75; ++i) {
    put(s.peer, chunk);
    got += readAll(line);
  }
  put(s.peer, bytes({255, 240}) + "b");
  got += readAll(line);
  EXPECT_EQ(got, "ab");
}

}  // namespace
}  // namespace alms
