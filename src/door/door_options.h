#pragma once
// The door's own items of the configuration file (after the reserved number).
#include <optional>
#include <string>

#include "common/item_reader.h"

namespace alms {

// Cards are offered unless the item is a lone "N" or "n"; each card is listed
// only when its item is "Y".
struct DoorOptions {
  bool acceptCards = true;
  bool acceptVisa = true;
  bool acceptMasterCard = true;
  bool acceptDiscover = true;
  bool acceptAmex = true;
  float letterCopies = 1;
  std::string printerPortName = "LPT1";
  bool operator==(const DoorOptions&) const = default;
};

// Location code of a configuration file too short for the door's items.
inline constexpr int kDoorOptionsLocation = 2;

// Reads the reserved number and the seven items that follow it. Without a
// configuration file (a local session with none) the defaults stand.
DoorOptions readDoorOptions(std::optional<ItemReader>& configFile);

}  // namespace alms
