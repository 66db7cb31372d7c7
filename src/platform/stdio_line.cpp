#include <fcntl.h>

#include "platform/caller_line.h"
#include "platform/fd_line.h"

namespace alms {

std::unique_ptr<CallerLine> openStdioLine() {
  // The BBS passes the caller on 0 and 1; a closed one means no driver.
  if (fcntl(0, F_GETFD) == -1 || fcntl(1, F_GETFD) == -1) return nullptr;
  return std::make_unique<FdLine>(0, 1, false);
}

}  // namespace alms
