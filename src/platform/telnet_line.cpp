#include "platform/telnet_line.h"

#include <libtelnet.h>

#include <new>
#include <string>

namespace alms {

namespace {

// What the door agrees to when the client asks: it echoes itself, never
// waits for go-ahead, and takes and sends 8-bit bytes.
constexpr telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

struct Request {
  unsigned char command;
  unsigned char option;
};

constexpr Request kOpening[] = {
    {TELNET_WILL, TELNET_TELOPT_ECHO},
    {TELNET_WILL, TELNET_TELOPT_SGA},
    {TELNET_WILL, TELNET_TELOPT_BINARY},
    {TELNET_DO, TELNET_TELOPT_BINARY},
};

}  // namespace

TelnetLine::TelnetLine(int socketFd, bool ownsFd) : FdLine(socketFd, socketFd, ownsFd) {
  telnet_ = telnet_init(kOptions, &TelnetLine::onEvent, 0, this);
  if (telnet_ == nullptr) throw std::bad_alloc();
  for (const auto& r : kOpening) telnet_negotiate(telnet_, r.command, r.option);
  const std::string opening = std::move(encoded_);
  encoded_.clear();
  writeAll(opening);
}

TelnetLine::~TelnetLine() {
  close();
  telnet_free(telnet_);
}

namespace {
// Answers to the caller's negotiation wait here while the caller does not
// read; one who keeps asking past this is not a telnet client.
constexpr size_t kUnsentCap = 64 * 1024;
}  // namespace

void TelnetLine::send(std::string_view bytes) {
  if (!open() || lost()) return;
  telnet_send(telnet_, bytes.data(), bytes.size());
  const std::string out = std::move(encoded_);
  encoded_.clear();
  writeAll(out);
}

// Called while reading, where nothing may wait: what the socket does not
// take now goes out before the next send.
void TelnetLine::receive(std::string_view raw) {
  const std::string kept = subnegotiations_.feed(raw);
  if (!kept.empty()) telnet_recv(telnet_, kept.data(), kept.size());
  if (encoded_.empty()) return;
  encoded_.erase(0, writeNow(encoded_));
  if (encoded_.size() > kUnsentCap) markLost();
}

void TelnetLine::receiveData(std::string_view data) {
  std::string kept;
  kept.reserve(data.size());
  for (char c : data) {
    if (afterCr_ && (c == '\0' || c == '\n')) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    kept.push_back(c);
  }
  deliver(kept);
}

void TelnetLine::onEvent(::telnet_t*, ::telnet_event_t* event, void* self) {
  auto* line = static_cast<TelnetLine*>(self);
  switch (event->type) {
    case TELNET_EV_DATA:
      line->receiveData(std::string_view(event->data.buffer, event->data.size));
      break;
    case TELNET_EV_SEND:
      line->encoded_.append(event->data.buffer, event->data.size);
      break;
    default:
      // libtelnet answers negotiation from the option table; other commands
      // and malformed sequences mean nothing to the door.
      break;
  }
}

}  // namespace alms
