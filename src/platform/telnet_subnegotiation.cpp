#include "platform/telnet_subnegotiation.h"

namespace alms {

namespace {
constexpr unsigned char kIac = 255, kSb = 250, kSe = 240;
// WILL, WONT, DO and DONT are 251 to 254: each is followed by an option.
constexpr unsigned char kWill = 251, kDont = 254;
}  // namespace

std::string SubnegotiationFilter::feed(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (const char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::data:
        if (byte == kIac) {
          state_ = State::command;
        } else {
          out.push_back(c);
        }
        break;
      case State::command:
        if (byte == kSb) {
          state_ = State::sub;
          break;
        }
        out.push_back(static_cast<char>(kIac));
        out.push_back(c);
        // The byte after WILL, WONT, DO or DONT names an option, whatever its value.
        state_ = byte >= kWill && byte <= kDont ? State::option : State::data;
        break;
      case State::option:
        out.push_back(c);
        state_ = State::data;
        break;
      case State::sub:
        if (byte == kIac) state_ = State::subCommand;
        break;
      case State::subCommand:
        if (byte == kIac) {
          state_ = State::sub;  // an escaped 255 inside the payload
        } else if (byte == kSe) {
          state_ = State::data;
        } else {
          // Any other command ends the sub-negotiation and is itself read
          // as a command, as the protocol library would.
          if (byte == kSb) {
            state_ = State::sub;
          } else {
            out.push_back(static_cast<char>(kIac));
            out.push_back(c);
            state_ = byte >= kWill && byte <= kDont ? State::option : State::data;
          }
        }
        break;
    }
  }
  return out;
}

}  // namespace alms
