/*
 * Translates errno values into the error table's numbers, throws Failure with that number and the
 * system's error text, and writes a last line to standard error when nothing else can take it.
 */
#include "platform/failure.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace alms {

namespace {
struct ErrnoEntry {
  int errnoValue;
  int errorNumber;
};

// Several errno values share one error number; the lookup takes the first matching entry.
constexpr ErrnoEntry errnoTable[] = {
    {ENOENT, error::fileNotFound},
    {ENOTDIR, error::pathNotFound},
    {EACCES, error::permissionDenied},
    {EPERM, error::permissionDenied},
    {EROFS, error::permissionDenied},
    {ENOSPC, error::diskFull},
    {EDQUOT, error::diskFull},
    {EIO, error::deviceIo},
    {EEXIST, error::fileAlreadyExists},
    {ENAMETOOLONG, error::badFileName},
    {EBADF, error::badFileNumber},
    {EISDIR, error::pathFileAccess},
    {ENXIO, error::deviceUnavailable},
    {ENODEV, error::deviceUnavailable},
    {ETIMEDOUT, error::deviceTimeout},
    {EBUSY, error::deviceUnavailable},  // a serial port another program holds
    {EFBIG, error::diskFull},           // the file size limit
    {ELOOP, error::pathNotFound},       // a symbolic link that leads nowhere
    {ETXTBSY, error::permissionDenied},
};
}  // namespace

int errorNumberFromErrno(int errnoValue) {
  for (const ErrnoEntry& e : errnoTable) {
    if (e.errnoValue == errnoValue) return e.errorNumber;
  }
  // An errno not in the table, such as EAGAIN, becomes 75, the path/file access error.
  return error::pathFileAccess;
}

void throwErrno(int location, const std::string& detail) {
  // errno is saved first, because building the text could change it.
  int saved = errno;
  std::string text =
      detail.empty() ? std::string(std::strerror(saved)) : detail + ": " + std::strerror(saved);
  throw Failure(errorNumberFromErrno(saved), location, std::move(text));
}

void writeStandardError(std::string_view line) {
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  text += '\n';
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    // An interrupted write is retried; any other error, or a write that takes nothing, ends the
    // attempt without a report.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere left to tell it
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace alms
