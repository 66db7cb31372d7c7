// Arbitrary bytes from a telnet caller, in two writes cut where the input
// says, read back a byte at a time as the door reads them. Commands never
// reach the door: a 0xFF it reads comes only from an escaped IAC IAC, and
// bytes without any IAC come through as sent, each Enter as one CR.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/telnet_line.h"

namespace {

using namespace alms;

constexpr unsigned char kIac = 0xFF;

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) std::abort();
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The door's answers to negotiation pile up on the caller's end; they are
// not checked here, only kept from filling the socket.
void drain(int fd) {
  char sink[4096];
  while (::read(fd, sink, sizeof sink) > 0) {
  }
}

// Everything the line gives, until the socket holds nothing more. A chunk of
// nothing but commands leaves no byte, so the descriptor is asked as well.
void readAll(TelnetLine& line, int fd, std::string& out) {
  for (;;) {
    const int b = line.readByte();
    if (b >= 0) {
      out.push_back(static_cast<char>(b));
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || line.carrierLost()) return;
  }
}

// Enter as the client sends it (CR LF, CR NUL) reaches the door as one CR.
std::string foldEnter(std::string_view in) {
  std::string out;
  bool afterCr = false;
  for (char c : in) {
    if (afterCr && (c == '\0' || c == '\n')) {
      afterCr = false;
      continue;
    }
    afterCr = c == '\r';
    out.push_back(c);
  }
  return out;
}

std::size_t count(std::string_view s, char c) {
  std::size_t n = 0;
  for (char x : s) n += x == c;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  if (in.empty()) return 0;
  const std::size_t cutByte = static_cast<unsigned char>(in[0]);
  in.remove_prefix(1);
  const std::size_t cut = cutByte * 257 % (in.size() + 1);

  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) std::abort();
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  std::string read;
  try {
    TelnetLine line(fds[0], true);
    drain(fds[1]);
    writeAll(fds[1], in.substr(0, cut));
    readAll(line, fds[0], read);
    drain(fds[1]);
    writeAll(fds[1], in.substr(cut));
    readAll(line, fds[0], read);
  } catch (const Failure&) {
  }
  ::close(fds[1]);

  const char iac = static_cast<char>(kIac);
  if (read.size() > in.size()) std::abort();
  std::size_t escaped = 0;
  for (std::size_t i = 0; i + 1 < in.size(); ++i) escaped += in[i] == iac && in[i + 1] == iac;
  if (count(read, iac) > escaped) std::abort();
  if (in.find(iac) == std::string_view::npos && read != foldEnter(in)) std::abort();
  return 0;
}
