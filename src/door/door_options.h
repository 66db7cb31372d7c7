#pragma once
// The door's own items of the configuration file (after the reserved number).
#include <optional>
#include <string>

#include "common/item_reader.h"

namespace alms {

struct DoorOptions {
  std::string acceptCards = "Y";
  std::string acceptVisa = "Y";
  std::string acceptMasterCard = "Y";
  std::string acceptDiscover = "Y";
  std::string acceptAmex = "Y";
  float letterCopies = 1;
  std::string printerPortName = "LPT1";
  bool operator==(const DoorOptions&) const = default;
};

// Location code of a configuration file too short for the door's items.
inline constexpr int kDoorOptionsLocation = 2;

// Reads the reserved number and the seven items that follow it. Without a
// configuration file (a local session with none) the defaults stand.
DoorOptions readDoorOptions(std::optional<ItemReader>& configFile);

// Only a lone "N" or "n" turns the card question off.
bool cardsAccepted(const DoorOptions& options);

}  // namespace alms
