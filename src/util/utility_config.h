#pragma once
// The settings almsedit takes from ALMSG.CFG: the names for letters and
// envelopes, the return address and the printer port.
#include <string>

#include "platform/environment.h"

namespace alms {

inline constexpr const char* kUtilityConfigName = "ALMSG.CFG";
// Items read from the file; every one must be there.
inline constexpr int kUtilityConfigItems = 14;

struct UtilityConfig {
  std::string bbsName;         // item 2
  std::string sysopFirstName;  // item 3
  std::string sysopLastName;   // item 4
  std::string printerPort;     // item 12: "LPT1" ... "COM2"; others print on LPT1
  std::string returnAddress1;  // item 13
  std::string returnAddress2;  // item 14
  bool operator==(const UtilityConfig&) const = default;
};

// Reads 14 items by the item rules, so a comma inside an item ends it and
// moves every later item down by one. Fewer items: Failure(62) whose
// detail names the file and the first missing item.
UtilityConfig parseUtilityConfig(std::string bytes);
// ALMSG.CFG in the current directory (found without regard to case); a
// missing file is Failure(53) naming it.
UtilityConfig readUtilityConfig(const Environment& env);

}  // namespace alms
