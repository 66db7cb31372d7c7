/*
 * Each pair closes its own descriptors on destruction and cannot be copied. Tests give the door
 * end, or the pseudo-terminal's slave device, to the line under test and drive the other end with
 * put and takeWaiting. readAll drains a CallerLine, and modesOf with sameModes snapshots and
 * compares termios settings.
 */
#pragma once
// Both ends of a caller line for tests: a socket pair or a pseudo-terminal,
// and small helpers to feed and drain the far end.
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/caller_line.h"

namespace alms::linetest {

struct SocketPair {
  int door = -1, peer = -1;
  SocketPair() {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    door = fds[0];
    peer = fds[1];
  }
  ~SocketPair() {
    if (door >= 0) ::close(door);
    if (peer >= 0) ::close(peer);
  }
  SocketPair(const SocketPair&) = delete;
  SocketPair& operator=(const SocketPair&) = delete;
  // Lets a test hang up the far end early. Setting -1 keeps the destructor from closing the number
  // a second time.
  void closePeer() {
    ::close(peer);
    peer = -1;
  }
};

struct Pty {
  int master = -1, slave = -1;
  Pty() { EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0); }
  ~Pty() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  void closeMaster() {
    ::close(master);
    master = -1;
  }
};

inline void put(int fd, std::string_view bytes) {
  // A short write fails the test, so later checks never see half the bytes.
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// What waits on fd, giving a pseudo-terminal a moment to pass it on.
inline std::string takeWaiting(int fd) {
  std::string got;
  pollfd p{fd, POLLIN, 0};
  // The first wait allows 1000 ms for anything to arrive, and later waits only 50 ms, so the loop
  // ends soon after data stops. A zero or failing read also ends it.
  while (::poll(&p, 1, got.empty() ? 1000 : 50) > 0 && (p.revents & POLLIN)) {
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

inline void waitReadable(int fd) {
  pollfd p{fd, POLLIN, 0};
  // Fails the test unless fd turns readable within 2000 ms.
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
}

inline std::string readAll(CallerLine& line) {
  std::string got;
  // Stops at the first negative readByte, so it returns only what is ready now.
  for (int b = line.readByte(); b >= 0; b = line.readByte()) got.push_back(static_cast<char>(b));
  return got;
}

inline termios modesOf(int fd) {
  termios t{};
  EXPECT_EQ(tcgetattr(fd, &t), 0);
  return t;
}

inline bool sameModes(const termios& a, const termios& b) {
  // Compares the four flag words, all NCCS control characters and the output speed. Input speed is
  // not compared.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace alms::linetest
