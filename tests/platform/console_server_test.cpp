// The node's console socket: the frames and keys it carries, the door's side
// that serves watchers without ever waiting for them, and the socket file.
#include "platform/console_server.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "platform/console_socket.h"
#include "platform/console_wire.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

using test::ScratchDir;

// Text goes to column 5 in 0x1E with the cursor just after it; the seven bytes written at row 7
// put the cursor at column 5 + 7 = 12.
TextScreen screenWith(const std::string& text, int row = 3) {
  TextScreen screen;
  screen.putCells(row, 5, text, 0x1E);
  screen.moveCursor(row, 5 + static_cast<int>(text.size()));
  return screen;
}

TEST(ConsoleWire, FrameCarriesCellsAndCursor) {
  TextScreen sent = screenWith("\xC9\xCD ahoy", 7);
  sent.showCursor(false);
  const std::string frame = encodeScreenFrame(sent);
  ASSERT_EQ(frame.size(), kScreenFrameSize);
  TextScreen got;
  ASSERT_TRUE(decodeScreenFrame(frame, got));
  EXPECT_EQ(got.cells(), sent.cells());
  EXPECT_EQ(got.cursorRow(), 7);
  EXPECT_EQ(got.cursorCol(), 12);
  EXPECT_FALSE(got.cursorVisible());
}

// A frame one byte short, one byte long, with a wrong first byte or empty is refused, and the
// screen passed in is left as a fresh one.
TEST(ConsoleWire, WhatIsNotAWholeFrameIsRefused) {
  const std::string frame = encodeScreenFrame(screenWith("x"));
  TextScreen got;
  std::string wrongMark = frame;
  wrongMark[0] = 'X';
  for (const std::string& bad : {frame.substr(1), frame + "x", wrongMark, std::string()}) {
    EXPECT_FALSE(decodeScreenFrame(bad, got));
  }
  EXPECT_EQ(got.cells(), TextScreen().cells());
}

// The codes include 0xFFFF, the largest 16-bit value, which still makes the round trip.
TEST(ConsoleWire, KeysTravelAsTwoBytes) {
  for (uint16_t code : {uint16_t{'a'}, key::f10, key::altX, uint16_t{29}, uint16_t{0xFFFF}}) {
    const std::string message = encodeKeyMessage(code);
    ASSERT_EQ(message.size(), kKeyMessageSize);
    EXPECT_EQ(decodeKeyMessage(message), code);
  }
}

// Reads whole frames from a watcher's socket for a while, letting the
// server send what it holds; the last whole frame seen.
std::string lastFrame(int fd, ConsoleServer& server, const std::string& wanted) {
  // Frames have a fixed size, so the buffer is cut in whole frames and any partial tail waits for
  // more bytes. Calling readKey gives the server its turn to accept and send; when nothing
  // arrived, a 10 ms poll on its wait descriptor stops a busy spin. The loop ends once the wanted
  // frame is seen or after 2000 rounds.
  std::string buffer, last;
  for (int round = 0; round < 2000 && last != wanted; ++round) {
    char chunk[65536];
    const ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) buffer.append(chunk, static_cast<size_t>(n));
    while (buffer.size() >= kScreenFrameSize) {
      last = buffer.substr(0, kScreenFrameSize);
      buffer.erase(0, kScreenFrameSize);
    }
    (void)server.readKey();
    if (n <= 0) {
      pollfd p{server.waitFd(-1), POLLIN, 0};
      poll(&p, 1, 10);
    }
  }
  return last;
}

// The socket file must exist as a socket with owner-only mode 0600 as soon as the server is
// constructed.
TEST(ConsoleServer, WatcherGetsTheScreenAndSendsKeys) {
  ScratchDir dir;
  const std::string path = dir / consoleSocketName(3);
  ConsoleServer server(path);
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const TextScreen screen = screenWith("node three");
  server.publish(screen);
  const int watcher = connectConsole(path);
  EXPECT_EQ(lastFrame(watcher, server, encodeScreenFrame(screen)), encodeScreenFrame(screen));
  EXPECT_EQ(server.watcherCount(), 1u);

  // The shell key from a watcher is dropped; a key cut across two writes
  // still arrives whole.
  const std::string keys = encodeKeyMessage(key::f5) + encodeKeyMessage(key::f8) +
                           encodeKeyMessage('a') + encodeKeyMessage(key::altN);
  // Each key is two bytes, so 7 bytes carry f5, f8 and 'a' whole and half of altN. f5 is dropped,
  // f8 and 'a' come out, and the half key gives nothing until its second byte arrives.
  ASSERT_EQ(send(watcher, keys.data(), 7, 0), 7);
  pollfd p{server.waitFd(-1), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);  // the keys wake the door's wait
  EXPECT_EQ(server.readKey(), key::f8);
  EXPECT_EQ(server.readKey(), uint16_t{'a'});
  EXPECT_EQ(server.readKey(), std::nullopt);
  ASSERT_EQ(send(watcher, keys.data() + 7, 1, 0), 1);
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  EXPECT_EQ(server.readKey(), key::altN);

  // A closed watcher wakes the wait, yields no key and is removed from the count.
  close(watcher);
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  EXPECT_EQ(server.readKey(), std::nullopt);
  EXPECT_EQ(server.watcherCount(), 0u);
}

// A watcher that reads nothing never blocks a publish; when it reads again
// it gets whole frames, the newest screen last.
TEST(ConsoleServer, StalledWatcherIsSentTheNewestWholeScreenLater) {
  ScratchDir dir;
  ConsoleServer server(dir / consoleSocketName(1));
  server.publish(screenWith("first"));
  const int watcher = connectConsole(server.path());
  (void)server.readKey();  // accepts it
  ASSERT_EQ(server.watcherCount(), 1u);
  TextScreen newest;
  // 2000 publishes with no reads fill the socket; rows cycle through 1 to 23 so consecutive
  // screens differ.
  for (int i = 0; i < 2000; ++i) {
    newest = screenWith("screen " + std::to_string(i), 1 + i % 23);
    server.publish(newest);
  }
  // A watcher that stops reading is kept, not dropped.
  EXPECT_EQ(server.watcherCount(), 1u);
  EXPECT_EQ(lastFrame(watcher, server, encodeScreenFrame(newest)), encodeScreenFrame(newest));
  close(watcher);
}

// Binding and closing without listening or removing the file leaves a socket file that nothing
// answers.
void leaveStaleSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

// A stale socket is not reported as a running node, is taken over by the new server, and is
// removed when the server is destroyed.
TEST(ConsoleServer, StaleSocketIsReplacedAndRemovedAtTheEnd) {
  ScratchDir dir;
  const std::string path = dir / consoleSocketName(2);
  leaveStaleSocket(path);
  EXPECT_TRUE(runningNodes(dir.path()).empty());
  {
    ConsoleServer server(path);
    EXPECT_EQ(runningNodes(dir.path()), std::vector<int>{2});
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A path already served by a live server, or a plain file, makes construction throw, and the plain
// file keeps its contents.
TEST(ConsoleServer, LiveSocketOrOtherFileIsLeftAlone) {
  ScratchDir dir;
  const std::string path = dir / consoleSocketName(4);
  ConsoleServer first(path);
  EXPECT_THROW(ConsoleServer second(path), Failure);
  EXPECT_EQ(runningNodes(dir.path()), std::vector<int>{4});

  const std::string plain = dir / consoleSocketName(5);
  dir.write(consoleSocketName(5), "notes");
  try {
    ConsoleServer server(plain);
    ADD_FAILURE() << "took over a plain file";
  } catch (const Failure& f) {
    EXPECT_EQ(f.detail(), plain + " exists and is not a socket");
  }
  EXPECT_EQ(dir.read(consoleSocketName(5)), "notes");
}

// A trailing slash on the directory is not doubled; ALMS_CONSOLE_DIR overrides the given
// directory, and an empty one falls back to ".".
TEST(ConsoleSocket, NamesAndDirectory) {
  EXPECT_EQ(consoleSocketName(12), "almsgate-node12.sock");
  EXPECT_EQ(consoleSocketPath("/srv/bbs", 1), "/srv/bbs/almsgate-node1.sock");
  EXPECT_EQ(consoleSocketPath("/srv/bbs/", 1), "/srv/bbs/almsgate-node1.sock");
  EXPECT_EQ(consoleDirectory(
                Environment(std::map<std::string, std::string>{{"ALMS_CONSOLE_DIR", "/run/alms"}}),
                "/srv/bbs"),
            "/run/alms");
  EXPECT_EQ(consoleDirectory(Environment(), "/srv/bbs"), "/srv/bbs");
  EXPECT_EQ(consoleDirectory(Environment(), ""), ".");
}

// A missing path and a stale socket give different details, so the caller can tell no node from no
// door.
TEST(ConsoleSocket, ConnectingWhereNoDoorIsSaysWhy) {
  ScratchDir dir;
  const std::string missing = dir / consoleSocketName(8);
  try {
    connectConsole(missing);
    ADD_FAILURE();
  } catch (const Failure& f) {
    EXPECT_EQ(f.detail(), missing + ": no such node socket");
  }
  leaveStaleSocket(missing);
  try {
    connectConsole(missing);
    ADD_FAILURE();
  } catch (const Failure& f) {
    EXPECT_EQ(f.detail(), missing + ": no door is running");
  }
}

}  // namespace
}  // namespace alms
