#pragma once
// A caller on a loopback TCP connection, as a telnet BBS hands one to a door:
// the door inherits the accepted socket (ALMS_COM1=telnet:N or fd:N), the
// test holds the client's end.
#include <chrono>
#include <string>
#include <string_view>

namespace alms::e2e {

class DoorProcess;

class SocketCaller {
 public:
  SocketCaller();
  ~SocketCaller();
  SocketCaller(const SocketCaller&) = delete;
  SocketCaller& operator=(const SocketCaller&) = delete;

  // The door's end: inherited by the door, so not closed on exec.
  int doorFd() const { return doorFd_; }
  // Drops the test's copy of the door's end once the door holds it, so a
  // door that ends closes the connection.
  void releaseDoorEnd();
  // The client's end, to poll.
  int fd() const { return fd_; }

  // Reads what waits, answering each cursor-position request as an ANSI
  // terminal does. False once the door has closed the connection.
  bool pump();
  const std::string& received() const { return received_; }
  // Sends without waiting; false when the socket takes nothing now.
  bool trySend(std::string_view bytes);
  void type(std::string_view bytes);
  // Sends as much of the bytes as the socket takes now, then reads what
  // waits: a caller who keeps typing without end.
  void flood(std::string_view bytes);
  void hangUp();

  // Waits, keeping the door's terminals pumped, until the door has sent the
  // text after everything matched so far (prompts that repeat on several
  // pages are told apart by order).
  bool expect(DoorProcess& door, const std::string& text,
              std::chrono::milliseconds limit = std::chrono::seconds(15));

 private:
  int fd_ = -1;
  int doorFd_ = -1;
  std::string received_;
  size_t answered_ = 0;
  size_t matched_ = 0;  // the end of the last text expect found
  bool closed_ = false;
};

}  // namespace alms::e2e
