#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "platform/failure.h"

namespace alms {

namespace {

int openOrThrow(const std::string& path, int flags, unsigned mode, int location) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throwErrno(location, path);
  return fd;
}

// Closes on every path out of a scope; a close that fails after a
// successful write is reported by closeChecked instead.
class FdGuard {
 public:
  explicit FdGuard(int fd) : fd_(fd) {}
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  ~FdGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  void closeChecked(int location, const std::string& path) {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throwErrno(location, path);
  }

 private:
  int fd_;
};

void writeAll(int fd, std::string_view bytes, int location, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrno(location, path);
    }
    done += static_cast<std::size_t>(n);
  }
}

// Takes the lock. Another process may hold it for long (a sysop's editor):
// with a watch the lock is tried again and again, so the wait stays in the
// program's hands, with pauses growing to a quarter of a second. False
// (errno set) when flock fails otherwise.
bool takeLock(int fd, int lockOp, WaitWatch* watch) {
  int64_t pauseMs = 10;
  for (;;) {
    if (flock(fd, watch != nullptr ? lockOp | LOCK_NB : lockOp) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || watch == nullptr) return false;
    watch->pause(pauseMs);
    pauseMs = std::min<int64_t>(pauseMs * 2, 250);
  }
}

void lockExclusive(int fd, int location, const std::string& path, WaitWatch* watch = nullptr) {
  if (!takeLock(fd, LOCK_EX, watch)) throwErrno(location, path);
}

void syncOrThrow(int fd, int location, const std::string& path) {
  if (fsync(fd) != 0) throwErrno(location, path);
}

off_t sizeOf(int fd, int location, const std::string& path) {
  struct stat st {};
  if (fstat(fd, &st) != 0) throwErrno(location, path);
  return st.st_size;
}

// Puts the file back at its old length after a failed write; the failure
// being reported is the write's, so this one's own result is not.
void cutBack(int fd, off_t length) {
  const int saved = errno;
  if (ftruncate(fd, length) == 0) fsync(fd);
  errno = saved;
}

// One append: the lock keeps two nodes' records from interleaving, fsync
// makes a pledge survive a crash right after the door says it is saved. A
// short write (a full disk, the file size limit) is cut back, so no torn
// record is left for the next one to follow.
void appendHoldingLock(int fd, std::string_view bytes, int location, const std::string& path) {
  try {
    const off_t before = sizeOf(fd, location, path);
    try {
      writeAll(fd, bytes, location, path);
      syncOrThrow(fd, location, path);
    } catch (...) {
      cutBack(fd, before);
      throw;
    }
  } catch (...) {
    flock(fd, LOCK_UN);
    throw;
  }
  flock(fd, LOCK_UN);
}

void appendLockedTo(int fd, std::string_view bytes, int location, const std::string& path,
                    WaitWatch* watch) {
  lockExclusive(fd, location, path, watch);
  appendHoldingLock(fd, bytes, location, path);
}

off_t recordOffset(std::size_t recordSize, long recordNumber, int location) {
  if (recordNumber < 1) throw Failure(error::badRecordNumber, location);
  auto index = static_cast<unsigned long long>(recordNumber - 1);
  auto limit = static_cast<unsigned long long>(std::numeric_limits<off_t>::max());
  if (recordSize != 0 && index > limit / recordSize) {
    throw Failure(error::badRecordNumber, location);
  }
  return static_cast<off_t>(index * recordSize);
}

FileIdentity identityOf(const struct stat& st) {
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// True when fd is still the file that path names (not replaced, not removed).
bool stillNamedBy(int fd, const std::string& path, int location) {
  struct stat open {
  }, named{};
  if (fstat(fd, &open) != 0) throwErrno(location, path);
  if (stat(path.c_str(), &named) != 0) return false;
  return identityOf(open) == identityOf(named);
}

// Opens path and locks it, again as often as the name was given to a new
// file while the lock was awaited. Returns the locked descriptor.
int openLocked(const std::string& path, int flags, unsigned mode, int lockOp, int location,
               WaitWatch* watch = nullptr) {
  for (;;) {
    int fd = openOrThrow(path, flags, mode, location);
    try {
      if (!takeLock(fd, lockOp, watch)) throwErrno(location, path);
    } catch (...) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      throw;
    }
    try {
      if (stillNamedBy(fd, path, location)) return fd;
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
  }
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool fileExists(const std::string& path) {
  if (path.empty()) return false;
  // O_NONBLOCK: a FIFO or a serial device must not hang the test.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool isFile = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return isFile;
}

long fileSize(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

FileIdentity fileIdentity(const std::string& path, int location) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) throwErrno(location, path);
  return identityOf(st);
}

std::string readWholeFile(const std::string& path, int location) {
  FdGuard fd(openOrThrow(path, O_RDONLY, 0, location));
  std::string data;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrno(location, path);
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  return data;
}

void overwriteFile(const std::string& path, std::string_view bytes, int location) {
  FdGuard fd(openOrThrow(path, O_WRONLY | O_TRUNC | O_CREAT, 0644, location));
  writeAll(fd.get(), bytes, location, path);
  fd.closeChecked(location, path);
}

void appendToFile(const std::string& path, std::string_view bytes, unsigned mode, int location,
                  WaitWatch* lockWatch) {
  // Opened without creating first, so that a file this call makes and then
  // cannot write is removed again instead of staying behind empty.
  bool created = false;
  int raw;
  do {
    raw = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (raw < 0 && errno == ENOENT) {
      raw = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC,
                   static_cast<mode_t>(mode));
      created = raw >= 0;
      if (raw < 0 && errno == EEXIST) errno = EINTR;
    }
  } while (raw < 0 && errno == EINTR);
  if (raw < 0) throwErrno(location, path);
  FdGuard fd(raw);
  try {
    appendLockedTo(fd.get(), bytes, location, path, lockWatch);
    fd.closeChecked(location, path);
  } catch (...) {
    if (created && fileSize(path) == 0) unlink(path.c_str());
    throw;
  }
}

namespace {

// Writes the temporary, syncs it and renames it over the target; the
// temporary is removed on every failure. With an owner, the new file goes
// back to that owner where the program may do so.
void replaceWith(int rawFd, const std::string& temp, const std::string& path,
                 std::string_view bytes, unsigned mode, int location,
                 const struct stat* owner = nullptr) {
  FdGuard fd(rawFd);
  try {
    writeAll(fd.get(), bytes, location, temp);
    syncOrThrow(fd.get(), location, temp);
    if (fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) throwErrno(location, temp);
    // The BBS may run as another user than the door: give the file back to
    // its owner where the door may; where it may not, the mode still lets
    // the BBS read it as before.
    if (owner != nullptr && (owner->st_uid != geteuid() || owner->st_gid != getegid())) {
      if (fchown(fd.get(), owner->st_uid, owner->st_gid) != 0) {
        (void)!fchown(fd.get(), static_cast<uid_t>(-1), owner->st_gid);
      }
    }
    fd.closeChecked(location, temp);
    if (rename(temp.c_str(), path.c_str()) != 0) throwErrno(location, path);
  } catch (...) {
    unlink(temp.c_str());
    throw;
  }
  // The rename itself is only durable once the directory is synced; the
  // data is already safe either way, so a failure here is not reported.
  int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    ::close(dir);
  }
}

// Through a temporary file of a made-up name beside the target. False, with
// nothing done, when the directory takes no new file (errno EACCES or
// EPERM) and the caller allowed for that.
bool writeTempAndRename(const std::string& path, std::string_view bytes, unsigned mode,
                        const struct stat* owner, int location, bool mayDecline = false) {
  std::string temp = path + ".XXXXXX";
  int raw = mkostemp(temp.data(), O_CLOEXEC);
  if (raw < 0 && mayDecline && (errno == EACCES || errno == EPERM)) return false;
  if (raw < 0) throwErrno(location, path);
  replaceWith(raw, temp, path, bytes, mode, location, owner);
  return true;
}

// For a file the program may write but whose directory it may not (a BBS
// that opens only its drop file to the door): the new bytes over the old,
// and on a failure the old bytes put back, which need no new room.
void rewriteInPlace(const std::string& path, std::string_view bytes, int location) {
  const std::string old = readWholeFile(path, location);
  FdGuard fd(openOrThrow(path, O_WRONLY, 0, location));
  const auto writeAt0 = [&](std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n =
          pwrite(fd.get(), data.data() + done, data.size() - done, static_cast<off_t>(done));
      if (n < 0) {
        if (errno == EINTR) continue;
        throwErrno(location, path);
      }
      done += static_cast<std::size_t>(n);
    }
    if (ftruncate(fd.get(), static_cast<off_t>(data.size())) != 0) throwErrno(location, path);
    syncOrThrow(fd.get(), location, path);
  };
  try {
    writeAt0(bytes);
  } catch (...) {
    const int saved = errno;
    try {
      writeAt0(old);
    } catch (const Failure&) {
    }
    errno = saved;
    throw;
  }
  fd.closeChecked(location, path);
}

}  // namespace

void atomicRewrite(const std::string& path, std::string_view bytes, unsigned mode, int location) {
  (void)writeTempAndRename(path, bytes, mode, nullptr, location);
}

void rewriteThrough(const std::string& path, const std::string& tempPath, std::string_view bytes,
                    unsigned mode, int location) {
  // O_NOFOLLOW: a link planted under the working file's name must not
  // redirect donor data elsewhere.
  int raw = openOrThrow(tempPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW,
                        static_cast<mode_t>(mode), location);
  replaceWith(raw, tempPath, path, bytes, mode, location);
}

void replaceFile(const std::string& path, std::string_view bytes, int location) {
  std::string target = path;
  if (char* real = realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat st {};
  if (stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) throwErrno(location, path);
    writeTempAndRename(target, bytes, 0644, nullptr, location);
    return;
  }
  if (!writeTempAndRename(target, bytes, st.st_mode & 07777, &st, location, true)) {
    rewriteInPlace(target, bytes, location);
  }
}

std::string readRecord(const std::string& path, std::size_t recordSize, long recordNumber,
                       int location) {
  off_t offset = recordOffset(recordSize, recordNumber, location);
  FdGuard fd(openOrThrow(path, O_RDONLY, 0, location));
  std::string record(recordSize, '\0');
  std::size_t done = 0;
  while (done < recordSize) {
    ssize_t n =
        pread(fd.get(), record.data() + done, recordSize - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrno(location, path);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return record;
}

void writeRecord(const std::string& path, std::size_t recordSize, long recordNumber,
                 std::string_view bytes, int location) {
  off_t offset = recordOffset(recordSize, recordNumber, location);
  std::string record(bytes.substr(0, recordSize));
  record.resize(recordSize, '\0');
  FdGuard fd(openOrThrow(path, O_WRONLY | O_CREAT, 0644, location));
  const off_t before = sizeOf(fd.get(), location, path);
  try {
    std::size_t done = 0;
    while (done < recordSize) {
      ssize_t n = pwrite(fd.get(), record.data() + done, recordSize - done,
                         offset + static_cast<off_t>(done));
      if (n < 0) {
        if (errno == EINTR) continue;
        throwErrno(location, path);
      }
      done += static_cast<std::size_t>(n);
    }
    syncOrThrow(fd.get(), location, path);
  } catch (...) {
    // Only a record past the old end can have made the file longer.
    struct stat after {};
    if (fstat(fd.get(), &after) == 0 && after.st_size > before) cutBack(fd.get(), before);
    throw;
  }
  fd.closeChecked(location, path);
}

LockedFile::LockedFile(const std::string& path, Lock lock, int location)
    : path_(path), location_(location) {
  fd_ = openLocked(path, O_RDONLY, 0, lock == Lock::shared ? LOCK_SH : LOCK_EX, location);
  struct stat st {};
  if (fstat(fd_, &st) != 0) {
    const int saved = errno;
    ::close(fd_);
    errno = saved;
    throwErrno(location, path);
  }
  identity_ = identityOf(st);
}

LockedFile::~LockedFile() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the flock
}

long LockedFile::size() const {
  struct stat st {};
  if (fstat(fd_, &st) != 0) throwErrno(location_, path_);
  return static_cast<long>(st.st_size);
}

std::string LockedFile::readFrom(long offset) const {
  std::string data;
  char buf[65536];
  auto at = static_cast<off_t>(offset);
  for (;;) {
    ssize_t n = pread(fd_, buf, sizeof buf, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrno(location_, path_);
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  return data;
}

AppendFile::~AppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

void AppendFile::open(const std::string& path, unsigned mode, int location) {
  close();
  fd_ = openOrThrow(path, O_WRONLY | O_APPEND | O_CREAT, mode, location);
  path_ = path;
  mode_ = mode;
}

void AppendFile::appendLocked(std::string_view bytes, int location, WaitWatch* lockWatch) {
  if (fd_ < 0) throw Failure(error::badFileNumber, location, "file not open");
  lockExclusive(fd_, location, path_, lockWatch);
  bool current = false;
  try {
    current = stillNamedBy(fd_, path_, location);
  } catch (...) {
    flock(fd_, LOCK_UN);
    throw;
  }
  if (!current) {
    // Rewritten by another program since the open: the record belongs in
    // the file that now has the name, or it would vanish with the old one.
    const int fresh =
        openLocked(path_, O_WRONLY | O_APPEND | O_CREAT, mode_, LOCK_EX, location, lockWatch);
    ::close(fd_);
    fd_ = fresh;
  }
  appendHoldingLock(fd_, bytes, location, path_);
}

void AppendFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace alms
