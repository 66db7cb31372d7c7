/*
 * Exercises the donor table that the utility loads from donor.dat, edits and saves back. Each test
 * writes a file of numbered pledges in a scratch directory, loads it, and checks what
 * saveDonorTable leaves on disk. A save of an unchanged table gives the same bytes, owner-only
 * permissions and no leftover temporary file. It also keeps records another writer added since the
 * load, whether a door appended them through DonorFile or another program replaced the whole file.
 * A missing or blank file loads as no table, and a file cut inside a record raises a Failure
 * naming the record and field.
 */
#include "util/donor_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "donorfile/donor_codec.h"
#include "donorfile/donor_file.h"
#include "platform/failure.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

namespace fs = std::filesystem;

// Builds pledge n with amount n and first name DONORn, so records differ by n alone and can be
// compared after a round trip. A non-empty card number also fills the card type, expiry and
// holder.
DonorRecord pledge(int n, std::string cardNumber = "") {
  return {kRecordMark,
          "10:00:00",
          "01-02-1995",
          "DONOR" + std::to_string(n),
          "LAST",
          "1 MAIN ST, APT 2",
          "DOVER",
          "NH",
          "03820",
          "603-555-0100",
          cardNumber.empty() ? "" : "V",
          cardNumber.empty() ? "" : "12/99",
          cardNumber,
          std::to_string(n),
          "00/00",
          "0",
          "?",
          cardNumber.empty() ? "" : "HOLDER"};
}

// Encodes pledges first through last with the donor file's own writer, giving the exact bytes a
// save of those records should produce.
std::string fileOf(int first, int last) {
  std::string bytes;
  for (int n = first; n <= last; ++n) writeDonorRecord(bytes, pledge(n));
  return bytes;
}

class DonorTableTest : public ::testing::Test {
 protected:
  std::string path() const { return dir_ / "donor.dat"; }
  std::string contents() const { return test::readFile(path()); }
  DonorTable load() {
    auto table = loadDonorTable(path());
    // Tests that expect a table turn an empty result into an exception, which fails that test.
    if (!table) throw std::runtime_error("no table");
    return *table;
  }
  test::ScratchDir dir_;
};

TEST_F(DonorTableTest, MissingOrEmptyGivesNoTableAndCreatesNothing) {
  EXPECT_FALSE(loadDonorTable(path()));
  EXPECT_FALSE(fs::exists(path()));
  // Files holding only line ends, blanks or a trailing control byte also give no table. Each is
  // left byte for byte as it was.
  for (const char* bytes : {"", "\r\n\r\n", "   \r\n\x1a"}) {
    dir_.write("donor.dat", bytes);
    EXPECT_FALSE(loadDonorTable(path())) << testing::PrintToString(bytes);
    EXPECT_EQ(contents(), bytes);
  }
}

TEST_F(DonorTableTest, LoadsEveryRecordWithTheFirstCurrent) {
  dir_.write("donor.dat", fileOf(1, 3));
  const DonorTable table = load();
  ASSERT_EQ(table.recordCount(), 3);
  // currentRecord counts from 1, while records is indexed from 0.
  EXPECT_EQ(table.currentRecord, 1);
  EXPECT_EQ(table.records[2], pledge(3));
  EXPECT_EQ(table.records[0].address, "1 MAIN ST, APT 2");
}

TEST_F(DonorTableTest, AFileEndingInsideARecordNamesRecordAndField) {
  std::string bytes = fileOf(1, 2);
  // Fifteen bytes off the end cut into the second record, so the load must fail rather than take a
  // partial record. The detail counts records from 1.
  bytes.resize(bytes.size() - 3 * 5);  // the last three short lines gone
  dir_.write("donor.dat", bytes);
  try {
    load();
    FAIL() << "a truncated file was taken";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::inputPastEnd);
    EXPECT_EQ(f.detail(), path() + " ends inside a record (record 2, field 16)");
  }
  // A failed load leaves the file untouched.
  EXPECT_EQ(contents(), bytes);
}

TEST_F(DonorTableTest, SavingAnUnchangedTableGivesTheSameBytes) {
  const std::string bytes = fileOf(1, 5);
  dir_.write("donor.dat", bytes);
  DonorTable table = load();
  // Saving must not reset the record the sysop was on.
  table.currentRecord = 4;
  saveDonorTable(table, path());
  EXPECT_EQ(contents(), bytes);
  EXPECT_EQ(table.currentRecord, 4);
  EXPECT_EQ(fs::status(path()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// 250 records check that the table is not capped at a hundred. The memo changed on record 200
// shows the saved file comes from the edited table.
TEST_F(DonorTableTest, GrowsPastAHundredRecordsAndSavesThemAll) {
  const std::string bytes = fileOf(1, 250);
  dir_.write("donor.dat", bytes);
  DonorTable table = load();
  ASSERT_EQ(table.recordCount(), 250);
  EXPECT_EQ(table.records[249].firstName, "DONOR250");
  table.records[199].memo = "PAID IN FULL";
  saveDonorTable(table, path());
  const auto back = readDonorFile(contents());
  ASSERT_EQ(back.size(), 250u);
  EXPECT_EQ(back[199].memo, "PAID IN FULL");
  EXPECT_EQ(back[249], pledge(250));
}

TEST_F(DonorTableTest, PledgesAppendedSinceTheLoadAreKeptAndJoinTheTable) {
  dir_.write("donor.dat", fileOf(1, 2));
  DonorTable table = load();
  table.records[0].amountReceived = "25";

  // A door on another node appends while the table is open.
  DonorFile door;
  door.openForAppend(path());
  door.append(pledge(3));
  door.close();

  // The save keeps the edit to the first record and also takes in the record the door appended
  // after the load, both in the table and in the file.
  saveDonorTable(table, path());
  ASSERT_EQ(table.recordCount(), 3);
  EXPECT_EQ(table.records[2], pledge(3));
  const auto back = readDonorFile(contents());
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].amountReceived, "25");
  EXPECT_EQ(back[2], pledge(3));

  // The next save takes only what came after this one.
  door.openForAppend(path());
  door.append(pledge(4));
  door.close();
  saveDonorTable(table, path());
  EXPECT_EQ(readDonorFile(contents()).size(), 4u);
}

TEST_F(DonorTableTest, ADoorThatOpenedBeforeTheSaveAppendsToTheNewFile) {
  dir_.write("donor.dat", fileOf(1, 1));
  DonorTable table = load();
  // The door opens donor.dat at its start and writes when the pledge is done.
  DonorFile door;
  // The door's handle is opened on the file before the save replaces it. Its later append must
  // still land in the file the save leaves.
  door.openForAppend(path());
  table.records[0].memo = "CALLED";
  saveDonorTable(table, path());
  door.append(pledge(2));
  door.close();

  const auto back = readDonorFile(contents());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].memo, "CALLED");
  EXPECT_EQ(back[1], pledge(2));
}

TEST_F(DonorTableTest, AFileRewrittenByAnotherProgramKeepsItsExtraRecords) {
  dir_.write("donor.dat", fileOf(1, 2));
  DonorTable table = load();
  // Another copy of the utility saved three records through its own rename.
  atomicRewrite(path(), fileOf(1, 3));
  saveDonorTable(table, path());
  EXPECT_EQ(table.recordCount(), 3);
  EXPECT_EQ(contents(), fileOf(1, 3));
}

TEST_F(DonorTableTest, SaveLeavesNoTemporaryFileBehind) {
  dir_.write("donor.dat", fileOf(1, 2));
  DonorTable table = load();
  saveDonorTable(table, path());
  int files = 0;
  // Afterwards the directory holds donor.dat alone, so any temporary the save used is gone.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_.path())) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace alms
