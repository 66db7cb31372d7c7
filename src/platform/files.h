#pragma once
// File access for every program. All names passed here are already-resolved
// Linux paths (see dos_path.h). Failures throw Failure with the error number
// for the errno and the caller's location code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/wait_watch.h"

namespace alms {

// True when the file opens for reading; an empty name or a directory gives
// false. The path is used whole, however long.
bool fileExists(const std::string& path);
// Size in bytes, or -1 when the file cannot be examined.
long fileSize(const std::string& path);

// Which file a name stands for at one moment: a rewrite through a temporary
// file and rename gives the name a new identity.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity fileIdentity(const std::string& path, int location = 0);

std::string readWholeFile(const std::string& path, int location = 0);
// Replaces the file's contents in place (same inode and name), as a BBS
// expects of its drop file.
void overwriteFile(const std::string& path, std::string_view bytes, int location = 0);
// Appends under an exclusive flock, then fsync; creates with the given mode.
// A write that fails or comes up short is cut back to the old length under
// the same lock, and a file this call created is removed again, so the file
// holds the whole bytes or is as it was. With a watch, waiting for another
// process's lock goes through it (which may give up by throwing); without
// one the call sleeps until the lock comes.
void appendToFile(const std::string& path, std::string_view bytes, unsigned mode = 0644,
                  int location = 0, WaitWatch* lockWatch = nullptr);
// Writes a temporary file beside the target, fsyncs it and renames it over.
void atomicRewrite(const std::string& path, std::string_view bytes, unsigned mode = 0600,
                   int location = 0);
// The same through a temporary file of a given name (a program's own
// working file), which never remains: it is renamed over the target or
// removed on failure.
void rewriteThrough(const std::string& path, const std::string& tempPath, std::string_view bytes,
                    unsigned mode = 0600, int location = 0);
// atomicRewrite keeping the file's own mode (and owner, where allowed); a
// symbolic link is followed, so the file it names is the one replaced. A
// file that does not exist yet is created with mode 0644. Where the
// directory takes no new file but the file itself may be written, the file
// is rewritten in place instead, its old bytes put back if that fails.
void replaceFile(const std::string& path, std::string_view bytes, int location = 0);

// Fixed-size records numbered from 1. Reading a record past the end of the
// file gives zero bytes for the missing part (as DOS random files did);
// record number 0 throws Failure(63).
std::string readRecord(const std::string& path, std::size_t recordSize, long recordNumber,
                       int location = 0);
// Writes exactly recordSize bytes in place, then fsync: longer input is cut,
// shorter is padded with zero bytes; the file is created (0644) when
// missing. A write that fails leaves a file it had made longer at its old
// length.
void writeRecord(const std::string& path, std::size_t recordSize, long recordNumber,
                 std::string_view bytes, int location = 0);

// A file held open under a flock on the file the name stands for now. A
// program that replaces the file (atomicRewrite) does so while holding the
// exclusive lock of the old one, so a lock taken on a file that has since
// been replaced is dropped and taken again on the new one.
class LockedFile {
 public:
  enum class Lock { shared, exclusive };
  // Throws Failure (file not found ...) when the file cannot be opened.
  LockedFile(const std::string& path, Lock lock, int location = 0);
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  ~LockedFile();  // releases the lock and closes

  FileIdentity identity() const { return identity_; }
  long size() const;
  // The bytes from offset to the end of the file.
  std::string readFrom(long offset) const;

 private:
  int fd_ = -1;
  std::string path_;
  int location_;
  FileIdentity identity_;
};

// A file kept open for appending records under an exclusive lock; the donor
// file is opened at the start of a door run and written once. When another
// program replaced the file meanwhile (the utility's save), the append goes
// to the file the name stands for at the moment of writing.
class AppendFile {
 public:
  AppendFile() = default;
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  ~AppendFile();
  // Opens (creating with mode) for appending.
  void open(const std::string& path, unsigned mode, int location = 0);
  bool isOpen() const { return fd_ >= 0; }
  // One write under flock(LOCK_EX), then fsync; cut back to the old length
  // when it fails. The lock is waited for as appendToFile says.
  void appendLocked(std::string_view bytes, int location = 0, WaitWatch* lockWatch = nullptr);
  void close();

 private:
  int fd_ = -1;
  std::string path_;
  unsigned mode_ = 0600;
};

}  // namespace alms
