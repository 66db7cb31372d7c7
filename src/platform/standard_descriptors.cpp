#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace alms {
namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Opened in ascending order, /dev/null lands on the lowest closed number,
// which is the one being held.
void hold(int fd) {
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0 && null != fd) {
    ::dup2(null, fd);
    ::close(null);
  }
}

}  // namespace

StandardDescriptors holdStandardDescriptors() {
  StandardDescriptors open{isOpen(0), isOpen(1), isOpen(2)};
  if (!open.input) hold(0);
  if (!open.output) hold(1);
  if (!open.error) hold(2);
  return open;
}

}  // namespace alms
