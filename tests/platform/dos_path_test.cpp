/*
 * Exercises resolveDosPath, which turns a DOS-style name into a Linux path. A drive letter becomes
 * the directory in the matching ALMS_DRIVE_ variable, or is dropped when that is unset.
 * Backslashes become slashes, and each component is matched against the disk regardless of case. A
 * component with no match, and everything after it, keeps the spelling given. The fixture builds a
 * small tree and points drive C at it.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/scratch_files.h"

namespace alms {
namespace {

class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("BBS/Door.Sys", "x");
    dir.write("BBS/PRICEG", "x");
    dir.write("BBS/gen/DORINFO1.DEF", "x");
    dir.write("donor.dat", "x");
    env.set("ALMS_DRIVE_C", dir.path());
  }
  test::ScratchDir dir;
  Environment env;
};

TEST_F(DosPathTest, Table) {
  const std::string root = dir.path();
  struct Case {
    std::string dosName;
    std::string path;
  };
  // A trailing dot marks a name with no extension and is removed. NEW does not exist, so FILE.TXT
  // below it keeps its case. Linux paths are matched the same way, and a bare "C:" gives the drive
  // root.
  const Case cases[] = {
      {"C:\\BBS\\DOOR.SYS", root + "/BBS/Door.Sys"},
      {"c:\\bbs\\door.sys", root + "/BBS/Door.Sys"},
      {"C:\\BBS\\PRICEG.", root + "/BBS/PRICEG"},
      {"C:\\BBS\\priceg.", root + "/BBS/PRICEG"},
      {"C:\\BBS\\GEN\\dorinfo1.def", root + "/BBS/gen/DORINFO1.DEF"},
      {"C:\\BBS\\NEW\\FILE.TXT", root + "/BBS/NEW/FILE.TXT"},
      {"C:\\BBS\\NEWFILE.", root + "/BBS/NEWFILE"},
      {"C:DONOR.DAT", root + "/donor.dat"},
      {root + "/Bbs/door.sys", root + "/BBS/Door.Sys"},
      {root + "\\BBS\\.\\Door.Sys", root + "/BBS/./Door.Sys"},
      {"", ""},
      {"C:", root + "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolveDosPath(c.dosName, env), c.path) << c.dosName;
}

// With the drive unset, only the letter and colon go: a rooted name stays rooted, a drive-relative
// one turns relative, and the bare drive becomes the current directory.
TEST_F(DosPathTest, UnsetDriveIsDropped) {
  EXPECT_EQ(resolveDosPath("D:\\NOWHERE\\X.DAT", env), "/NOWHERE/X.DAT");
  EXPECT_EQ(resolveDosPath("D:X.DAT", env), "X.DAT");
  EXPECT_EQ(resolveDosPath("D:", env), ".");
}

TEST_F(DosPathTest, DriveRootWithTrailingSlash) {
  env.set("ALMS_DRIVE_C", dir.path() + "/");
  EXPECT_EQ(resolveDosPath("C:\\bbs\\door.sys", env), dir.path() + "/BBS/Door.Sys");
}

// With three spellings on disk, an exact spelling wins; otherwise the first in byte order does,
// and "DATA.TXT" sorts first because uppercase letters have lower codes.
TEST_F(DosPathTest, ExactMatchWinsThenFirstInByteOrder) {
  dir.write("case/Data.txt", "1");
  dir.write("case/DATA.TXT", "2");
  dir.write("case/data.txt", "3");
  const std::string base = dir.path() + "/case/";
  EXPECT_EQ(resolveDosPath(base + "data.txt", env), base + "data.txt");
  EXPECT_EQ(resolveDosPath(base + "Data.txt", env), base + "Data.txt");
  EXPECT_EQ(resolveDosPath(base + "DaTa.TxT", env), base + "DATA.TXT");
}

TEST_F(DosPathTest, RelativeToCurrentDirectory) {
  char* saved = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_EQ(resolveDosPath("DONOR.DAT", env), "donor.dat");
  EXPECT_EQ(resolveDosPath("bbs\\door.sys", env), "BBS/Door.Sys");
  EXPECT_EQ(resolveDosPath("LINTEL.ERR", env), "LINTEL.ERR");
  ASSERT_EQ(chdir(saved), 0);
  free(saved);
}

}  // namespace
}  // namespace alms
