#pragma once
// Takes telnet sub-negotiations (IAC SB ... IAC SE) out of the bytes a
// telnet client sends, before the protocol library sees them. The door
// agrees to no option that sub-negotiates, and the library's buffer for one
// is small: a longer one would overflow it and the rest of its payload be
// read as typed keys. Dropped here, one of any length costs no memory.
#include <string>
#include <string_view>

namespace alms {

class SubnegotiationFilter {
 public:
  // The bytes without any sub-negotiation; state carries across calls, so
  // a sequence may arrive split at any byte.
  std::string feed(std::string_view raw);

 private:
  enum class State { data, command, option, sub, subCommand };
  State state_ = State::data;
};

}  // namespace alms
