#pragma once
// A caller on a loopback TCP connection, as a telnet BBS hands one to a door:
// the door inherits the accepted socket (ALMS_COM1=telnet:N or fd:N), the
// test holds the client's end.
#include <string>
#include <string_view>

namespace alms::e2e {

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
  void hangUp();

 private:
  int fd_ = -1;
  int doorFd_ = -1;
  std::string received_;
  size_t answered_ = 0;
  bool closed_ = false;
};

}  // namespace alms::e2e
