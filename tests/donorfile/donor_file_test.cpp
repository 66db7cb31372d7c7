/*
 * Tests DonorFile in a scratch directory. openForAppend creates a missing file readable and
 * writable by its owner only, append adds one record's exact bytes, and close ends the session.
 * Runs one after another add records in order, and an existing file keeps its contents and mode. A
 * failed open throws Failure carrying an errno-based number and DonorFile::kOpenLocation.
 */
#include "donorfile/donor_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "donorfile/donor_codec.h"
#include "platform/failure.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

namespace fs = std::filesystem;

class DonorFileTest : public ::testing::Test {
 protected:
  std::string path() const { return dir_ / "donor.dat"; }
  std::string contents() const { return test::readFile(path()); }

  // A pledge with empty card fields. Only the first name varies, so records from separate runs can
  // be told apart.
  static DonorRecord pledge(std::string firstName) {
    return {kRecordMark,  "23:59:58",
            "12-31-1994", std::move(firstName),
            "CALLER",     "1 MAIN ST",
            "DOVER",      "NH",
            "03820",      "603-555-0100",
            "",           "",
            "",           "25",
            "00/00",      "0",
            "?",          ""};
  }

  test::ScratchDir dir_;
};

TEST_F(DonorFileTest, CreatesTheFileForOwnerOnly) {
  DonorFile file;
  file.openForAppend(path());
  EXPECT_TRUE(file.isOpen());
  file.close();
  EXPECT_FALSE(file.isOpen());
  // Masking with perms::all compares only the permission bits of the new file.
  EXPECT_EQ(fs::status(path()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(contents(), "");
}

TEST_F(DonorFileTest, AppendWritesExactlyTheEighteenLines) {
  DonorFile file;
  file.openForAppend(path());
  file.append(pledge("JOHN"));
  file.close();
  EXPECT_EQ(contents(), donorRecordBytes(pledge("JOHN")));
}

TEST_F(DonorFileTest, TwoRunsGiveTwoRecordsInOrder) {
  for (const char* name : {"FIRST", "SECOND"}) {
    DonorFile file;
    file.openForAppend(path());
    file.append(pledge(name));
    file.close();
  }
  EXPECT_EQ(contents(), donorRecordBytes(pledge("FIRST")) + donorRecordBytes(pledge("SECOND")));
  const auto records = readDonorFile(contents());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].firstName, "SECOND");
}

TEST_F(DonorFileTest, AnExistingFileKeepsItsModeAndContent) {
  test::writeFile(path(), "OLD\r\n");
  fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  DonorFile file;
  file.openForAppend(path());
  file.append(pledge("JOHN"));
  file.close();
  EXPECT_EQ(contents(), "OLD\r\n" + donorRecordBytes(pledge("JOHN")));
  // Group read, set before opening, survives, so opening an existing file leaves its mode as it
  // was.
  EXPECT_TRUE((fs::status(path()).permissions() & fs::perms::group_read) != fs::perms::none);
}

TEST_F(DonorFileTest, MissingDirectoryIsAFailureWithItsNumber) {
  DonorFile file;
  try {
    file.openForAppend(dir_ / "no_such_dir/donor.dat");
    ADD_FAILURE() << "opened a file in a missing directory";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::fileNotFound);  // ENOENT
    EXPECT_EQ(f.location(), DonorFile::kOpenLocation);
  }
}

}  // namespace
}  // namespace alms
