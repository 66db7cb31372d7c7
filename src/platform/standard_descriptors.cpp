/*
 * Checks descriptors 0 to 2 with fcntl and puts /dev/null on each closed one, and lists the
 * descriptors above 2 from /proc/self/fd.
 */
#include "platform/standard_descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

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

std::vector<int> inheritedDescriptors() {
  std::vector<int> fds;
  DIR* dir = ::opendir("/proc/self/fd");
  // Without /proc the list is empty.
  if (!dir) return fds;
  const int own = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    // Skips the . and .. entries, any name that is not all digits, 0 to 2, and the descriptor the
    // directory listing itself holds open.
    if (end == entry->d_name || *end != '\0' || fd <= 2 || fd == own) continue;
    fds.push_back(static_cast<int>(fd));
  }
  ::closedir(dir);
  return fds;
}

}  // namespace alms
