/*
 * Fills DoorOptions from the door's items of the configuration file, read in a fixed order once
 * the reader is set to the door's location code; with no file, every default stands.
 */
#include "door/door_options.h"

namespace alms {

DoorOptions readDoorOptions(std::optional<ItemReader>& configFile) {
  DoorOptions options;
  if (!configFile) return options;
  ItemReader& in = *configFile;
  in.setLocation(kDoorOptionsLocation);
  (void)in.readNumberItem();  // reserved, not used
  const std::string cards = in.readItem();
  // Any other text, an empty item too, leaves cards offered.
  options.acceptCards = cards != "N" && cards != "n";
  options.acceptVisa = in.readItem() == "Y";
  options.acceptMasterCard = in.readItem() == "Y";
  options.acceptDiscover = in.readItem() == "Y";
  options.acceptAmex = in.readItem() == "Y";
  options.letterCopies = static_cast<float>(in.readNumberItem());
  options.printerPortName = in.readItem();
  return options;
}

}  // namespace alms
