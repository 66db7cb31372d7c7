#include "door/door_options.h"

namespace alms {

DoorOptions readDoorOptions(std::optional<ItemReader>& configFile) {
  DoorOptions options;
  if (!configFile) return options;
  ItemReader& in = *configFile;
  in.setLocation(kDoorOptionsLocation);
  (void)in.readNumberItem();  // reserved, not used
  options.acceptCards = in.readItem();
  options.acceptVisa = in.readItem();
  options.acceptMasterCard = in.readItem();
  options.acceptDiscover = in.readItem();
  options.acceptAmex = in.readItem();
  options.letterCopies = static_cast<float>(in.readNumberItem());
  options.printerPortName = in.readItem();
  return options;
}

bool cardsAccepted(const DoorOptions& options) {
  return options.acceptCards != "N" && options.acceptCards != "n";
}

}  // namespace alms
