/*
 * Throws DropFileAbort with the given place code when the resolved drop file does not exist.
 */
#include "dropfile/drop_file_abort.h"

#include "platform/files.h"

namespace alms {

void checkDropFile(const std::string& resolvedPath, int placeCode) {
  if (!fileExists(resolvedPath))
    throw DropFileAbort{DropFileAbort::Kind::missingSystemFile, placeCode};
}

}  // namespace alms
