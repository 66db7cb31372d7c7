/*
 * Reads ALMSG.CFG into UtilityConfig. readUtilityConfig checks that the file exists, reads it
 * whole and passes the bytes to parseUtilityConfig. The parser takes exactly 14 items with
 * ItemReader and keeps six of them; anything after the fourteenth item is ignored.
 */
#include "util/utility_config.h"

#include <utility>

#include "common/item_reader.h"
#include "platform/dos_path.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace alms {

namespace {
// Location carried by every Failure raised here and by the file read.
constexpr int kConfigLocation = 1;
}  // namespace

UtilityConfig parseUtilityConfig(std::string bytes) {
  ItemReader in(std::move(bytes));
  std::string items[kUtilityConfigItems];
  for (int i = 0; i < kUtilityConfigItems; ++i) {
    try {
      items[i] = in.readItem();
    } catch (const Failure& f) {
      // Failures other than reading past the end propagate unchanged. The end of input is rethrown
      // with a detail naming the gap; for example, after 9 items the detail reads "ALMSG.CFG has
      // only 9 items; item 10 is missing (14 are needed)".
      if (f.errorNumber() != error::inputPastEnd) throw;
      throw Failure(error::inputPastEnd, kConfigLocation,
                    std::string(kUtilityConfigName) + " has only " + std::to_string(i) +
                        " items; item " + std::to_string(i + 1) + " is missing (" +
                        std::to_string(kUtilityConfigItems) + " are needed)");
    }
  }
  // Indices are zero-based, so indices 1, 2, 3, 11, 12 and 13 are items 2, 3, 4, 12, 13 and 14, in
  // the order of UtilityConfig's fields.
  return UtilityConfig{items[1], items[2], items[3], items[11], items[12], items[13]};
}

UtilityConfig readUtilityConfig(const Environment& env) {
  const std::string path = resolveDosPath(kUtilityConfigName, env);
  if (!fileExists(path)) {
    throw Failure(error::fileNotFound, kConfigLocation,
                  std::string(kUtilityConfigName) + " is missing from the current directory");
  }
  return parseUtilityConfig(readWholeFile(path, kConfigLocation));
}

}  // namespace alms
