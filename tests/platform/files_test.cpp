/*
 * Tests the file helpers the door keeps its data and drop files with: existence and size, appends
 * under a lock, whole-file and record reads and writes, and replacement by rename or in place.
 * Errors come back as Failure with an error number and the caller's location. A forked child under
 * RLIMIT_FSIZE plays a full disk, and each write must leave the old contents or the new, never a
 * part, and no temporary file. Waits for a lock held elsewhere go through a WaitWatch whose
 * pause() may throw to give up.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <cstdio>
#include <string>

#include "platform/failure.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

// Only the permission bits; the file type bits are masked off.
unsigned modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_mode & 0777;
}

// Returns the error number of a Failure thrown by action, or 0 when it ran through; any other
// exception passes on.
int errorOf(auto&& action) {
  try {
    action();
  } catch (const Failure& f) {
    return f.errorNumber();
  }
  return 0;
}

class FilesTest : public ::testing::Test {
 protected:
  test::ScratchDir dir;
};

TEST_F(FilesTest, FileExists) {
  dir.write("a.txt", "x");
  EXPECT_TRUE(fileExists(dir / "a.txt"));
  EXPECT_FALSE(fileExists(dir / "missing"));
  EXPECT_FALSE(fileExists(""));
  EXPECT_FALSE(fileExists(dir.path()));  // a directory is not a file
}

// A BBS directory deep in the Linux tree must not look missing.
TEST_F(FilesTest, FileExistsUsesLongLinuxPathsWhole) {
  std::string name = std::string(60, 'd') + "/" + std::string(60, 'f');
  dir.write(name, "x");
  EXPECT_TRUE(fileExists(dir / name));
}

TEST_F(FilesTest, AppendCreatesWithModeAndAppends) {
  appendToFile(dir / "donor.dat", "one\r\n", 0600);
  appendToFile(dir / "donor.dat", "two\r\n", 0600);
  EXPECT_EQ(dir.read("donor.dat"), "one\r\ntwo\r\n");
  EXPECT_EQ(modeOf(dir / "donor.dat"), 0600u);
}

// appendLocked on an AppendFile not yet opened fails with the bad-file-number error. After the
// file is emptied under it, the record lands at the new end, not at the old offset.
TEST_F(FilesTest, AppendFileKeptOpen) {
  AppendFile file;
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(errorOf([&] { file.appendLocked("x"); }), error::badFileNumber);
  file.open(dir / "donor.dat", 0600);
  dir.write("donor.dat", "");  // truncated by someone else meanwhile
  file.appendLocked("record\r\n");
  file.close();
  EXPECT_EQ(dir.read("donor.dat"), "record\r\n");
  EXPECT_EQ(modeOf(dir / "donor.dat"), 0600u);
}

// Regression: a file replaced through rename while the append file was
// open took the record with it, and the name never saw it.
TEST_F(FilesTest, AppendFileFollowsTheNameToAReplacedOrRemovedFile) {
  struct Case {
    const char* name;
    bool replace;  // else removed
  } cases[] = {{"replaced", true}, {"removed", false}};
  // Each append goes to whatever the name now points at, so a record is never lost into the
  // unlinked old file; a removed file is created again with mode 0600.
  for (const Case& c : cases) {
    dir.write("donor.dat", "old\r\n");
    AppendFile file;
    file.open(dir / "donor.dat", 0600);
    if (c.replace) {
      atomicRewrite(dir / "donor.dat", "new\r\n");
    } else {
      std::remove((dir / "donor.dat").c_str());
    }
    file.appendLocked("record\r\n");
    file.appendLocked("more\r\n");
    file.close();
    EXPECT_EQ(dir.read("donor.dat"), std::string(c.replace ? "new\r\n" : "") + "record\r\nmore\r\n")
        << c.name;
    EXPECT_EQ(modeOf(dir / "donor.dat"), 0600u) << c.name;
  }
}

// identity tells files at the same name apart: after atomicRewrite the name holds a different
// file. readFrom at exactly the size gives an empty string.
TEST_F(FilesTest, LockedFileReadsFromAnOffsetAndKnowsItsIdentity) {
  dir.write("donor.dat", "0123456789");
  const FileIdentity before = fileIdentity(dir / "donor.dat");
  {
    const LockedFile file(dir / "donor.dat", LockedFile::Lock::shared);
    EXPECT_EQ(file.identity(), before);
    EXPECT_EQ(file.size(), 10);
    EXPECT_EQ(file.readFrom(6), "6789");
    EXPECT_EQ(file.readFrom(10), "");
  }
  atomicRewrite(dir / "donor.dat", "x");
  const LockedFile file(dir / "donor.dat", LockedFile::Lock::exclusive);
  EXPECT_NE(file.identity(), before);
  EXPECT_EQ(errorOf([&] { LockedFile(dir / "missing", LockedFile::Lock::shared, 9); }),
            error::fileNotFound);
}

// One entry left shows the temporary used for the rewrite is gone; the given 0600 replaces the old
// 0644.
TEST_F(FilesTest, AtomicRewriteReplacesWithModeAndLeavesNoTemp) {
  dir.write("donor.dat", "old contents that are longer");
  chmod((dir / "donor.dat").c_str(), 0644);
  atomicRewrite(dir / "donor.dat", "new", 0600);
  EXPECT_EQ(dir.read("donor.dat"), "new");
  EXPECT_EQ(modeOf(dir / "donor.dat"), 0600u);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

// The same inode shows the file was written in place, and the shorter text shows it was truncated.
TEST_F(FilesTest, OverwriteKeepsInodeAndCreates) {
  dir.write("DOOR.SYS", "a much longer old text");
  struct stat before {};
  stat((dir / "DOOR.SYS").c_str(), &before);
  overwriteFile(dir / "DOOR.SYS", "short");
  struct stat after {};
  stat((dir / "DOOR.SYS").c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(dir.read("DOOR.SYS"), "short");
  overwriteFile(dir / "NEW.SYS", "n");
  EXPECT_EQ(dir.read("NEW.SYS"), "n");
}

// fileSize answers -1 for a missing file rather than throwing; treating a regular file as a
// directory gives path-not-found.
TEST_F(FilesTest, ReadWholeFileAndSize) {
  dir.write("f", std::string("a\0b", 3));
  EXPECT_EQ(readWholeFile(dir / "f"), std::string("a\0b", 3));
  EXPECT_EQ(fileSize(dir / "f"), 3);
  EXPECT_EQ(fileSize(dir / "missing"), -1);
  EXPECT_EQ(errorOf([&] { readWholeFile(dir / "missing", 7); }), error::fileNotFound);
  EXPECT_EQ(errorOf([&] { readWholeFile(dir / "f/x"); }), error::pathNotFound);
}

TEST_F(FilesTest, FailureCarriesLocation) {
  try {
    readWholeFile(dir / "missing", 50);
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.location(), 50);
  }
}

// Records are numbered from 1 with a fixed length. A short last record reads zero-padded, one past
// the end reads all zeros, a short write is padded and a long one cut. Record 4 starts at byte 12,
// past the 10-byte end, so bytes 10 and 11 are zero-filled and the file grows to 16.
TEST_F(FilesTest, Records) {
  dir.write("USERS", "AAAABBBBCC");
  EXPECT_EQ(readRecord(dir / "USERS", 4, 1), "AAAA");
  EXPECT_EQ(readRecord(dir / "USERS", 4, 3), std::string("CC\0\0", 4));
  EXPECT_EQ(readRecord(dir / "USERS", 4, 9), std::string(4, '\0'));
  writeRecord(dir / "USERS", 4, 2, "XY");
  writeRecord(dir / "USERS", 4, 4, "12345");
  EXPECT_EQ(dir.read("USERS"), std::string("AAAAXY\0\0CC\0\0"
                                           "1234",
                                           16));
}

// Record numbers below 1 are rejected, and so is one whose offset, a 2^20-byte length times about
// 2^62, lies far beyond any 64-bit file position.
TEST_F(FilesTest, RecordErrors) {
  dir.write("USERS", "AAAA");
  EXPECT_EQ(errorOf([&] { readRecord(dir / "USERS", 4, 0); }), error::badRecordNumber);
  EXPECT_EQ(errorOf([&] { readRecord(dir / "USERS", 4, -1); }), error::badRecordNumber);
  EXPECT_EQ(errorOf([&] { writeRecord(dir / "USERS", 4, 0, "x"); }), error::badRecordNumber);
  EXPECT_EQ(errorOf([&] { readRecord(dir / "missing", 4, 1); }), error::fileNotFound);
  EXPECT_EQ(errorOf([&] { readRecord(dir / "USERS", 1 << 20, 1L << 62); }), error::badRecordNumber);
}

}  // namespace
}  // namespace alms

namespace alms {
namespace {

// Runs the action in a child process whose files may grow to `limit`
// bytes at most (a full disk, as the door meets it); true when the action
// threw Failure there.
bool failsPastSizeLimit(rlim_t limit, const std::function<void()>& action) {
  // SIGXFSZ is ignored so a write past the cap fails with an error instead of killing the child;
  // exit 1 means Failure was thrown, any other ending means it was not.
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit rl{limit, limit};
    setrlimit(RLIMIT_FSIZE, &rl);
    try {
      action();
    } catch (const Failure&) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class FilesOnFullDisk : public ::testing::Test {
 protected:
  test::ScratchDir dir;
};

// A cut anywhere in the record leaves the old records only, never a fragment.
TEST_F(FilesOnFullDisk, ShortAppendIsCutBackToTheOldLength) {
  // Room of 0, 1, 20 and one byte short of the record cuts the append at different points, through
  // both AppendFile and appendToFile; with room for all of it the append succeeds.
  const std::string old = "\"first record\"\r\n";
  const std::string record = "\"" + std::string(40, '*') + "\"\r\n\"second record\"\r\n";
  for (const rlim_t room : {rlim_t{0}, rlim_t{1}, rlim_t{20}, rlim_t{record.size() - 1}}) {
    dir.write("donor.dat", old);
    EXPECT_TRUE(failsPastSizeLimit(old.size() + room, [&] {
      AppendFile file;
      file.open(dir / "donor.dat", 0600);
      file.appendLocked(record);
    })) << room;
    EXPECT_EQ(dir.read("donor.dat"), old) << room;
    EXPECT_TRUE(failsPastSizeLimit(old.size() + room,
                                   [&] { appendToFile(dir / "donor.dat", record, 0600); }));
    EXPECT_EQ(dir.read("donor.dat"), old) << room;
  }
  EXPECT_FALSE(failsPastSizeLimit(old.size() + record.size(),
                                  [&] { appendToFile(dir / "donor.dat", record, 0600); }));
  EXPECT_EQ(dir.read("donor.dat"), old + record);
}

// The error log must not be left behind empty by a line it could not take.
TEST_F(FilesOnFullDisk, AppendThatCreatedTheFileRemovesItAgain) {
  // A cap of 0 fails the first byte, so the file this append created must be gone and the
  // directory empty.
  EXPECT_TRUE(failsPastSizeLimit(0, [&] { appendToFile(dir / "LINTEL.ERR", "line\r\n"); }));
  EXPECT_TRUE(namesIn(dir.path()).empty());
}

// Caps below the old 300 bytes, between old and new, and one short of the new 500 all fail;
// exactly 500 is enough.
TEST_F(FilesOnFullDisk, ReplacedFileIsOldOrNewNeverCut) {
  const std::string old(300, 'o');
  const std::string next(500, 'n');
  for (const rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{299}, rlim_t{499}}) {
    dir.write("DOOR.SYS", old);
    EXPECT_TRUE(failsPastSizeLimit(limit, [&] { replaceFile(dir / "DOOR.SYS", next); }));
    EXPECT_EQ(dir.read("DOOR.SYS"), old) << limit;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"DOOR.SYS"});  // no temporary left
  }
  EXPECT_FALSE(failsPastSizeLimit(500, [&] { replaceFile(dir / "DOOR.SYS", next); }));
  EXPECT_EQ(dir.read("DOOR.SYS"), next);
}

// Record 3 needs bytes 8 to 11 but only 10 may exist; the two bytes that did fit are removed
// again.
TEST_F(FilesOnFullDisk, RecordPastTheEndIsCutBack) {
  dir.write("USERS", "AAAABBBB");
  EXPECT_TRUE(failsPastSizeLimit(10, [&] { writeRecord(dir / "USERS", 4, 3, "CCCC"); }));
  EXPECT_EQ(dir.read("USERS"), "AAAABBBB");
  // A record inside the file needs no room.
  EXPECT_FALSE(failsPastSizeLimit(8, [&] { writeRecord(dir / "USERS", 4, 2, "XXXX"); }));
  EXPECT_EQ(dir.read("USERS"), "AAAAXXXX");
}

// Replacing through a symlink writes the target and keeps the link, the target keeps 0664, and a
// file that did not exist gets 0644.
TEST_F(FilesTest, ReplaceFileKeepsModeAndFollowsLinks) {
  dir.write("real/DOOR.SYS", "old");
  chmod((dir / "real/DOOR.SYS").c_str(), 0664);
  std::filesystem::create_symlink(dir / "real/DOOR.SYS", dir / "DOOR.SYS");
  replaceFile(dir / "DOOR.SYS", "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "DOOR.SYS"));
  EXPECT_EQ(dir.read("real/DOOR.SYS"), "new");
  EXPECT_EQ(modeOf(dir / "real/DOOR.SYS"), 0664u);
  replaceFile(dir / "NEW.SYS", "n");
  EXPECT_EQ(dir.read("NEW.SYS"), "n");
  EXPECT_EQ(modeOf(dir / "NEW.SYS"), 0644u);
}

// Counts its pauses; lets the lock go after a few, or gives up by throwing.
class LockHolderWatch : public WaitWatch {
 public:
  LockHolderWatch(int holder, int pausesBeforeRelease, bool giveUp)
      : holder_(holder), left_(pausesBeforeRelease), giveUp_(giveUp) {}
  // Each pause must ask for between 1 and 250 ms; on the last counted pause the watch either
  // throws ProgramExit or releases the holder's lock so the next try succeeds.
  void pause(int64_t timeoutMs) override {
    ++pauses;
    EXPECT_GT(timeoutMs, 0);
    EXPECT_LE(timeoutMs, 250);
    if (--left_ > 0) return;
    if (giveUp_) throw ProgramExit{};
    flock(holder_, LOCK_UN);
  }
  int pauses = 0;

 private:
  int holder_;
  int left_;
  bool giveUp_;
};

// The holder has its own open file description, so flock conflicts with the append in this same
// process; the append waits through three pauses, then writes. When the watch throws instead,
// ProgramExit leaves appendLocked and nothing is added.
TEST_F(FilesTest, LockHeldElsewhereIsWaitedForThroughTheWatch) {
  dir.write("donor.dat", "");
  const int holder = ::open((dir / "donor.dat").c_str(), O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  LockHolderWatch watch(holder, 3, false);
  appendToFile(dir / "donor.dat", "record\r\n", 0600, 0, &watch);
  EXPECT_EQ(watch.pauses, 3);
  EXPECT_EQ(dir.read("donor.dat"), "record\r\n");

  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  LockHolderWatch givingUp(holder, 2, true);
  AppendFile file;
  file.open(dir / "donor.dat", 0600);
  EXPECT_THROW(file.appendLocked("second\r\n", 0, &givingUp), ProgramExit);
  EXPECT_EQ(dir.read("donor.dat"), "record\r\n");
  ::close(holder);
}

}  // namespace
}  // namespace alms

namespace alms {
namespace {

// As a user who may write the drop file but not its directory (possible to
// set up only as root): the file is rewritten in place, and a write cut
// short puts the old bytes back.
TEST(ReplaceFileInPlace, WritableFileInAClosedDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  test::ScratchDir dir;
  // A 0755 directory owned by root lets the child write the 0666 file but not create anything
  // beside it.
  chmod(dir.path().c_str(), 0755);
  const std::string path = dir / "DOOR.SYS";
  // Exit 0 when replaceFile succeeded, 1 when it threw Failure, 3 when switching user failed.
  const auto asNobody = [&](rlim_t limit, const std::string& bytes) {
    const pid_t pid = fork();
    if (pid == 0) {
      signal(SIGXFSZ, SIG_IGN);
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      rlimit rl{limit, limit};
      setrlimit(RLIMIT_FSIZE, &rl);
      try {
        replaceFile(path, bytes);
      } catch (const Failure&) {
        _exit(1);
      }
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  test::writeFile(path, std::string(100, 'o'));
  chmod(path.c_str(), 0666);
  EXPECT_EQ(asNobody(RLIM_INFINITY, std::string(50, 'n')), 0);
  EXPECT_EQ(test::readFile(path), std::string(50, 'n'));
  EXPECT_EQ(modeOf(path), 0666u);
  // The 80-byte cap is short of the 200 bytes to write, so the child ends with Failure.
  EXPECT_EQ(asNobody(80, std::string(200, 'x')), 1);
  EXPECT_EQ(test::readFile(path), std::string(50, 'n'));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"DOOR.SYS"});
}

}  // namespace
}  // namespace alms
