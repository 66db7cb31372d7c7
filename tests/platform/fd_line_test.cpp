/*
 * Tests FdLine, a byte line over one read and one write descriptor, on socket pairs, pipes,
 * pseudo-terminals and TCP. readByte returns one byte or -1 when none waits, without blocking even
 * on a blocking descriptor. send pushes every byte, sleeping rather than spinning while the reader
 * is slow, and turns a vanished reader into carrier loss instead of SIGPIPE. On a terminal the
 * line is raw while open and restored on close or destruction. The third constructor argument says
 * whether close() closes the descriptor.
 */
#include "platform/fd_line.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "line_pairs.h"
#include "platform/telnet_line.h"

namespace alms {
namespace {

using namespace alms::linetest;

// 0xff comes back as 255, not -1, so -1 can only mean no byte is waiting.
TEST(FdLine, ReadsBytesInOrderThenMinusOne) {
  SocketPair s;
  FdLine line(s.door, s.door, false);
  put(s.peer, "ab\xff");
  EXPECT_TRUE(line.byteAvailable());
  EXPECT_EQ(line.readByte(), 'a');
  EXPECT_EQ(line.readByte(), 'b');
  EXPECT_EQ(line.readByte(), 0xff);
  EXPECT_EQ(line.readByte(), -1);
  EXPECT_FALSE(line.byteAvailable());
  EXPECT_FALSE(line.carrierLost());
}

// The socket starts blocking, yet readByte must return -1 at once when nothing has arrived.
TEST(FdLine, ReadByteDoesNotBlockOnABlockingDescriptor) {
  SocketPair s;
  ASSERT_EQ(fcntl(s.door, F_GETFL) & O_NONBLOCK, 0);
  FdLine line(s.door, s.door, false);
  EXPECT_EQ(line.readByte(), -1);
  EXPECT_FALSE(line.byteAvailable());
}

TEST(FdLine, MoreThanTheBufferArrivesWhole) {
  SocketPair s;
  FdLine line(s.door, s.door, false);
  std::string sent;
  for (int i = 0; i < 10000; ++i) sent.push_back(static_cast<char>(i * 7));
  put(s.peer, sent);
  EXPECT_EQ(readAll(line), sent);
}

TEST(FdLine, SendsEveryByte) {
  SocketPair s;
  FdLine line(s.door, s.door, false);
  line.send(std::string("hello\0\xff", 7));
  EXPECT_EQ(takeWaiting(s.peer), std::string("hello\0\xff", 7));
}

// A 4096-byte send buffer and a reader that sleeps 1 ms after each read make send() meet a full
// socket many times across 512 KiB.
TEST(FdLine, LargeSendToASlowReaderWaitsInsteadOfSpinning) {
  SocketPair s;
  const int small = 4096;
  setsockopt(s.door, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  std::string data(512 * 1024, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 251);

  std::string received;
  std::thread reader([&] {
    char buf[8192];
    while (received.size() < data.size()) {
      const ssize_t n = ::read(s.peer, buf, sizeof buf);
      if (n <= 0) break;
      received.append(buf, static_cast<size_t>(n));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  FdLine line(s.door, s.door, false);
  timespec cpu0{}, cpu1{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
  const auto wall0 = std::chrono::steady_clock::now();
  line.send(data);
  const auto wall = std::chrono::steady_clock::now() - wall0;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
  reader.join();

  EXPECT_EQ(received, data);
  EXPECT_FALSE(line.carrierLost());
  EXPECT_EQ(fcntl(s.door, F_GETFL) & O_NONBLOCK, 0);  // the BBS's descriptor is left as it was
  // CPU time of this thread only; waiting in the kernel costs almost none, so less than half the
  // wall time shows the sender slept.
  const auto cpu = std::chrono::seconds(cpu1.tv_sec - cpu0.tv_sec) +
                   std::chrono::nanoseconds(cpu1.tv_nsec - cpu0.tv_nsec);
  // A sender that spins on EAGAIN burns about as much CPU as the wait lasts.
  EXPECT_LT(cpu, wall / 2) << "cpu "
                           << std::chrono::duration_cast<std::chrono::microseconds>(cpu).count()
                           << " us of "
                           << std::chrono::duration_cast<std::chrono::microseconds>(wall).count()
                           << " us";
}

// Bytes sent before the close come first; carrier loss is reported only once 'x' and 'y' are read.
TEST(FdLine, PeerCloseIsCarrierLossAfterTheLastBytes) {
  SocketPair s;
  FdLine line(s.door, s.door, false);
  put(s.peer, "xy");
  s.closePeer();
  EXPECT_EQ(line.readByte(), 'x');
  EXPECT_EQ(line.readByte(), 'y');
  EXPECT_EQ(line.readByte(), -1);
  EXPECT_TRUE(line.carrierLost());
}

TEST(FdLine, CarrierCheckSeesAClosedPeerBeforeAnyRead) {
  SocketPair s;
  FdLine line(s.door, s.door, false);
  s.closePeer();
  EXPECT_TRUE(line.carrierLost());
}

// A write to a socket whose peer closed raises SIGPIPE, which by default kills the process; the
// test passing shows the line marks the carrier lost instead.
TEST(FdLine, SendToAClosedSocketIsCarrierLossNotSigpipe) {
  SocketPair s;
  FdLine line(s.door, s.door, false);
  s.closePeer();
  line.send("anyone there?");
  EXPECT_TRUE(line.carrierLost());
  line.send("still sending");  // stops at once
}

// out[0] is closed first, so the write end has no reader.
TEST(FdLine, SendToAPipeWithoutReaderIsCarrierLossNotSigpipe) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  ::close(out[0]);
  {
    FdLine line(in[0], out[1], false);
    line.send("gone");
    EXPECT_TRUE(line.carrierLost());
  }
  for (int fd : {in[0], in[1], out[1]}) ::close(fd);
}

// flushInput drops the bytes already seen and those sent since, while bytes sent later still
// arrive.
TEST(FdLine, FlushInputDropsWhatWaits) {
  SocketPair s;
  FdLine line(s.door, s.door, false);
  put(s.peer, "abc");
  EXPECT_TRUE(line.byteAvailable());
  put(s.peer, "def");
  line.flushInput();
  EXPECT_EQ(line.readByte(), -1);
  put(s.peer, "g");
  EXPECT_EQ(readAll(line), "g");
}

// With false, close() leaves the descriptor open but the line reads nothing more; with true, the
// descriptor is closed and F_GETFD fails on it.
TEST(FdLine, CloseKeepsABorrowedDescriptorAndClosesAnOwnedOne) {
  SocketPair s;
  FdLine borrowed(s.door, s.door, false);
  borrowed.close();
  EXPECT_NE(fcntl(s.door, F_GETFD), -1);
  EXPECT_EQ(borrowed.readByte(), -1);

  const int copy = dup(s.door);
  FdLine owned(copy, copy, true);
  owned.close();
  EXPECT_EQ(fcntl(copy, F_GETFD), -1);
}

TEST(FdLine, DtrOnASocketChangesNothing) {
  SocketPair s;
  FdLine line(s.door, s.door, false);
  line.setDtr(false);
  line.setDtr(true);
  EXPECT_FALSE(line.carrierLost());
}

// Raw here means no line editing, echo, signals, CR translation, flow control or output
// processing, eight-bit characters, and VMIN 0 so reads return at once.
TEST(FdLinePty, TerminalIsRawWhileOpenAndRestoredOnClose) {
  Pty p;
  const termios before = modesOf(p.slave);
  ASSERT_TRUE(before.c_lflag & ICANON);
  FdLine line(p.slave, p.slave, false);
  EXPECT_TRUE(line.isTerminal());
  const termios raw = modesOf(p.slave);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cc[VMIN], 0);
  line.close();
  EXPECT_TRUE(sameModes(modesOf(p.slave), before));
}

TEST(FdLinePty, DestructorRestoresTheTerminal) {
  Pty p;
  const termios before = modesOf(p.slave);
  { FdLine line(p.slave, p.slave, false); }
  EXPECT_TRUE(sameModes(modesOf(p.slave), before));
}

// isTerminal follows the input descriptor only, yet the separate output terminal still has output
// processing turned off and restored.
TEST(FdLinePty, ASeparateOutputTerminalIsRawAndRestoredToo) {
  Pty p;
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  const termios before = modesOf(p.slave);
  {
    FdLine line(in[0], p.slave, false);
    EXPECT_FALSE(line.isTerminal());
    EXPECT_EQ(modesOf(p.slave).c_oflag & OPOST, 0u);
  }
  EXPECT_TRUE(sameModes(modesOf(p.slave), before));
  ::close(in[0]);
  ::close(in[1]);
}

// CR, 0x03 and 0x13 would be translated or taken as signal and flow-control keys by a cooked
// terminal; here they arrive as sent, and LF goes out without a CR added.
TEST(FdLinePty, BytesPassUntranslatedBothWays) {
  Pty p;
  FdLine line(p.slave, p.slave, false);
  put(p.master, "a\r\x03\x13");
  waitReadable(p.slave);
  EXPECT_EQ(readAll(line), "a\r\x03\x13");
  line.send("b\n");
  EXPECT_EQ(takeWaiting(p.master), "b\n");
  EXPECT_FALSE(line.carrierLost());
}

TEST(FdLinePty, FlushInputDiscardsTerminalInput) {
  Pty p;
  FdLine line(p.slave, p.slave, false);
  put(p.master, "abc");
  waitReadable(p.slave);
  line.flushInput();
  EXPECT_EQ(line.readByte(), -1);
}

// Closing the master is the terminal's hang-up: carrier lost, reads empty, and a later send still
// returns.
TEST(FdLinePty, MasterCloseIsCarrierLoss) {
  Pty p;
  FdLine line(p.slave, p.slave, false);
  p.closeMaster();
  EXPECT_TRUE(line.carrierLost());
  EXPECT_EQ(line.readByte(), -1);
  line.send("nobody");
}

TEST(FdLinePty, PseudoTerminalHasNoModemLinesToWatch) {
  Pty p;
  FdLine line(p.slave, p.slave, false);
  line.setDtr(false);
  line.setDtr(true);
  EXPECT_FALSE(line.carrierLost());
}

}  // namespace
}  // namespace alms

namespace alms {
namespace {

// A connected loopback TCP pair: the door's end and the caller's.
struct TcpPair {
  // Port zero is left in addr, so bind picks a free loopback port, which getsockname reads back
  // for connect.
  int door = -1, peer = -1;
  TcpPair() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(listener, 1), 0);
    EXPECT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    peer = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(connect(peer, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    door = accept(listener, nullptr, nullptr);
    ::close(listener);
  }
  ~TcpPair() {
    ::close(door);
    ::close(peer);
  }
};

int noDelay(int fd) {
  int on = -1;
  socklen_t size = sizeof on;
  EXPECT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &size), 0);
  return on;
}

// A new TCP socket has TCP_NODELAY off; both FdLine and TelnetLine switch it on, so short writes
// go out without waiting to be batched.
TEST(FdLineTcp, TcpSocketSendsWithoutDelayForEveryKindOfLine) {
  {
    TcpPair t;
    ASSERT_EQ(noDelay(t.door), 0);
    FdLine line(t.door, t.door, false);
    EXPECT_NE(noDelay(t.door), 0);
    line.send("hi");
    EXPECT_EQ(linetest::takeWaiting(t.peer), "hi");
  }
  {
    TcpPair t;
    TelnetLine line(t.door, false);
    EXPECT_NE(noDelay(t.door), 0);
  }
}

TEST(FdLineTcp, UnixSocketAndPipeNeedNothingAndStillWork) {
  linetest::SocketPair s;
  FdLine socketLine(s.door, s.door, false);
  socketLine.send("ok");
  EXPECT_EQ(linetest::takeWaiting(s.peer), "ok");
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  {
    FdLine pipeLine(p[0], p[1], false);
    pipeLine.send("ok");
    EXPECT_FALSE(pipeLine.carrierLost());
  }
  ::close(p[0]);
  ::close(p[1]);
}

}  // namespace
}  // namespace alms

namespace alms {
namespace {

// A caller who reads nothing: the line calls its watch instead of blocking
// in write(), and the watch giving up loses the carrier. The BBS's
// descriptor keeps its flags.
TEST(FdLineSendWatch, FullTerminalOrPipeCallsTheWatchAndNeverBlocks) {
  struct Case {
    const char* name;
    bool pty;
  };
  // A megabyte with nobody reading fills a pty or a pipe long before it is all written.
  for (const Case c : {Case{"pty", true}, Case{"pipe", false}}) {
    SCOPED_TRACE(c.name);
    linetest::Pty pty;
    int p[2] = {-1, -1};
    if (!c.pty) {
      ASSERT_EQ(pipe(p), 0);
    }
    const int readFd = c.pty ? pty.slave : p[0];
    const int writeFd = c.pty ? pty.slave : p[1];
    FdLine line(readFd, writeFd, false);
    int calls = 0;
    uint64_t lastAccepted = 0;
    // The watch sees how many bytes were accepted so far; returning false on the third call gives
    // up the send.
    line.setSendWatch([&](int, uint64_t accepted) {
      lastAccepted = accepted;
      return ++calls < 3;
    });
    line.send(std::string(1 << 20, 'x'));
    EXPECT_EQ(calls, 3);
    // Some bytes went through before the buffer filled, but never the whole megabyte.
    EXPECT_GT(lastAccepted, 0u);
    EXPECT_LT(lastAccepted, 1u << 20);
    EXPECT_TRUE(line.carrierLost());
    EXPECT_EQ(fcntl(writeFd, F_GETFL) & O_NONBLOCK, 0);
    line.close();
    if (!c.pty) {
      ::close(p[0]);
      ::close(p[1]);
    }
  }
}

}  // namespace
}  // namespace alms
