/*
 * Sends print jobs to the port that printerPortFor derives from ALMSG.CFG's printer item.
 */
#include "util/utility_context.h"

#include "platform/printer.h"

namespace alms {

void printOnUtilityPrinter(const UtilityContext& context, std::string_view bytes, int location) {
  printBytes(printerPortFor(context.config.printerPort), bytes, context.env, location);
}

}  // namespace alms
