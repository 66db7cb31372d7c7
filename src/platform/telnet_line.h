#pragma once
// A socket that carries the telnet protocol: the door asks to echo and to
// send binary, strips commands from what it reads, escapes 0xFF in what it
// sends, and turns the client's Enter (CR LF or CR NUL) into one CR.
#include <string>
#include <string_view>

#include "platform/fd_line.h"
#include "platform/telnet_subnegotiation.h"

struct telnet_t;
union telnet_event_t;

namespace alms {

class TelnetLine : public FdLine {
 public:
  // The door's side of the negotiation is sent at once.
  explicit TelnetLine(int socketFd, bool ownsFd = false);
  ~TelnetLine() override;

  void send(std::string_view bytes) override;

 protected:
  void receive(std::string_view raw) override;

 private:
  static void onEvent(::telnet_t* telnet, ::telnet_event_t* event, void* self);
  void receiveData(std::string_view data);

  ::telnet_t* telnet_ = nullptr;
  SubnegotiationFilter subnegotiations_;
  bool afterCr_ = false;  // a NUL or LF right after CR belongs to that CR
  // What the protocol encoder produced and the socket has not taken yet. It
  // is written outside the encoder's callback, so a send that waits (and
  // may end the session) never unwinds through the C library.
  std::string encoded_;
};

}  // namespace alms
