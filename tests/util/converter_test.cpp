/*
 * Tests conversion of DONOR.DAT from the layout of 14 one-line fields per record to the current
 * one. convertVersion1 works on bytes and returns a Conversion holding the outcome, the records
 * and fields it read, and the new bytes. conversionProblem words a refusal as a message.
 * convertDonorFile applies the conversion to the file in the current directory, keeping a backup
 * and using a working file. drawConversionResult shows the outcome on a TextScreen. Old-layout
 * input is made by cutting current record bytes down to their first kVersion1Fields lines.
 */
#include "util/converter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "donorfile/donor_codec.h"
#include "platform/failure.h"
#include "platform/text_screen.h"
#include "support/scratch_files.h"
#include "util/conversion_screen.h"
#include "util/donor_fixtures.h"

namespace alms {
namespace {

namespace fs = std::filesystem;

std::string firstLines(const std::string& bytes, int lines) {
  std::size_t at = 0;
  for (int line = 0; line < lines; ++line) at = bytes.find("\r\n", at) + 2;
  return bytes.substr(0, at);
}

// The first 14 fields of a record as the previous version wrote them.
std::string version1Bytes(const DonorRecord& r) {
  // Depends on the current layout starting with the same 14 fields in the same order.
  return firstLines(donorRecordBytes(r), kVersion1Fields);
}

// Gives the fixed values the converter writes into the four new fields, so whole records can be
// compared.
DonorRecord converted(DonorRecord r) {
  r.bbsExpiry = "00/00";
  r.amountReceived = "0";
  r.memo = "?";
  r.cardHolder = "Previous Version";
  return r;
}

// Alternates the two fixtures and numbers the first names, so a lost, duplicated or reordered
// record shows up.
std::string version1File(int records, std::vector<DonorRecord>* expected = nullptr) {
  std::string bytes;
  for (int i = 0; i < records; ++i) {
    DonorRecord r = i % 2 == 0 ? test::checkPledge() : test::cardPledge();
    r.firstName = "DONOR" + std::to_string(i + 1);
    bytes += version1Bytes(r);
    if (expected != nullptr) expected->push_back(converted(r));
  }
  return bytes;
}

TEST(Converter, OneRecordGainsTheFourNewFields) {
  const Conversion c = convertVersion1(version1Bytes(test::cardPledge()));
  ASSERT_EQ(c.outcome, Conversion::Outcome::converted);
  EXPECT_EQ(c.recordCount, 1u);
  EXPECT_EQ(c.bytes, version1Bytes(test::cardPledge()) +
                         "\"00/00\"\r\n\"0\"\r\n\"?\"\r\n\"Previous Version\"\r\n");
  // The address contains a comma and must arrive as one quoted field.
  EXPECT_NE(c.bytes.find("\"2 ELM ST, APT 3\"\r\n"), std::string::npos) << "commas come through";
}

TEST(Converter, ThreeHundredRecordsConvertWhole) {
  std::vector<DonorRecord> expected;
  const Conversion c = convertVersion1(version1File(300, &expected));
  ASSERT_EQ(c.outcome, Conversion::Outcome::converted);
  EXPECT_EQ(c.recordCount, 300u);
  // Parsing the output as a current-layout file must give back every record, converted, in order.
  EXPECT_EQ(readDonorFile(c.bytes), expected);
}

TEST(Converter, RefusesWhatItCannotConvertSafely) {
  const std::string current =
      donorRecordBytes(test::checkPledge()) + donorRecordBytes(test::cardPledge());
  const std::string oneV1 = version1Bytes(test::checkPledge());
  struct Case {
    std::string name, bytes;
    Conversion::Outcome outcome;
    std::size_t record, fields;
    std::string problem;
  };
  // In the refusal cases the record column counts the records seen and the fields column counts
  // fields read into the unfinished one. Blank lines and a trailing 0x1A byte count as no records.
  // 14 + 4 = 18 lines equal one current record's field count, yet the file is still reported as
  // cut short.
  const Case cases[] = {
      {"empty", "", Conversion::Outcome::empty, 0, 0,
       "DONOR.DAT holds no records: nothing to convert"},
      {"blank lines", "\r\n  \r\n\x1a", Conversion::Outcome::empty, 0, 0,
       "DONOR.DAT holds no records: nothing to convert"},
      {"current layout", current, Conversion::Outcome::currentLayout, 2, 0,
       "DONOR.DAT is already in the current layout: nothing converted"},
      {"one current record", donorRecordBytes(test::cardPledge()),
       Conversion::Outcome::currentLayout, 1, 0,
       "DONOR.DAT is already in the current layout: nothing converted"},
      {"cut short", oneV1 + firstLines(oneV1, 7), Conversion::Outcome::cutShort, 2, 7,
       "DONOR.DAT ends inside record 2 (after field 7 of 14): nothing converted"},
      // As many fields as one new record, but the marks stand every 14 lines.
      {"cut as long as a new record", oneV1 + firstLines(oneV1, 4), Conversion::Outcome::cutShort,
       2, 4, "DONOR.DAT ends inside record 2 (after field 4 of 14): nothing converted"},
  };
  for (const Case& c : cases) {
    const Conversion result = convertVersion1(c.bytes);
    EXPECT_EQ(result.outcome, c.outcome) << c.name;
    EXPECT_EQ(result.recordCount, c.record) << c.name;
    EXPECT_EQ(result.fieldsRead, c.fields) << c.name;
    // A refusal never hands back bytes, so nothing partial can be written.
    EXPECT_EQ(result.bytes, "") << c.name;
    EXPECT_EQ(conversionProblem(result), c.problem) << c.name;
  }
}

TEST(Converter, AnOldFileWhoseLengthAlsoFitsTheNewLayoutIsConverted) {
  // 9 old records are 126 fields, as many as 7 new ones: the marks decide.
  const Conversion c = convertVersion1(version1File(9));
  EXPECT_EQ(c.outcome, Conversion::Outcome::converted);
  EXPECT_EQ(c.recordCount, 9u);
}

class ConvertDonorFileTest : public ::testing::Test {
 protected:
  // convertDonorFile works in the current directory, so each test runs inside its own fresh
  // scratch directory.
  test::ScratchDir dir_{test::ScratchDir::Enter::yes};
  const Environment env_;
};

TEST_F(ConvertDonorFileTest, KeepsAByteCopyAndLeavesNoWorkingFile) {
  // The trailing 0x1A is part of the old file and must appear in the backup byte for byte.
  const std::string old = version1File(3) + "\x1a";
  dir_.write("DONOR.DAT", old);
  // An existing backup is replaced by the old file rather than kept.
  dir_.write("donor.bak", "an earlier backup");
  const Conversion c = convertDonorFile(env_);
  EXPECT_EQ(c.outcome, Conversion::Outcome::converted);
  EXPECT_EQ(dir_.read("DONOR.DAT"), c.bytes);
  EXPECT_EQ(dir_.read("donor.bak"), old);
  EXPECT_FALSE(fs::exists(dir_ / "Donor.TMP"));
  // Both files must end up readable and writable only by their owner.
  EXPECT_EQ(fs::status(dir_ / "DONOR.DAT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(dir_ / "donor.bak").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // Afterwards the directory must hold exactly these two names, so no working or stray file is
  // left.
  EXPECT_EQ(names, (std::vector<std::string>{"DONOR.DAT", "donor.bak"}));
}

TEST_F(ConvertDonorFileTest, FindsTheDonorFileWhateverItsCase) {
  // The file is found despite its mixed case and is rewritten under that same name. No DONOR.DAT
  // is created beside it.
  dir_.write("Donor.Dat", version1File(1));
  EXPECT_EQ(convertDonorFile(env_).outcome, Conversion::Outcome::converted);
  EXPECT_FALSE(fs::exists(dir_ / "DONOR.DAT"));
  EXPECT_EQ(readDonorFile(dir_.read("Donor.Dat")).size(), 1u);
}

TEST_F(ConvertDonorFileTest, ChangesNothingWhenItRefuses) {
  const std::string current = donorRecordBytes(test::checkPledge());
  dir_.write("donor.dat", current);
  // A refusal must leave the file byte for byte, and it must not create a backup or a working
  // file.
  EXPECT_EQ(convertDonorFile(env_).outcome, Conversion::Outcome::currentLayout);
  EXPECT_EQ(dir_.read("donor.dat"), current);
  EXPECT_FALSE(fs::exists(dir_ / "donor.bak"));
  EXPECT_FALSE(fs::exists(dir_ / "Donor.TMP"));
}

TEST_F(ConvertDonorFileTest, AMissingFileIsSaidAndNothingIsCreated) {
  const Conversion c = convertDonorFile(env_);
  EXPECT_EQ(c.outcome, Conversion::Outcome::missing);
  EXPECT_EQ(conversionProblem(c), "DONOR.DAT not found in this directory: nothing to convert");
  // Nothing may be created, not even the backup or the working file.
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(ConvertDonorFileTest, AFailedReplaceLeavesTheOldFileAndNoWorkingFile) {
  const std::string old = version1File(2);
  dir_.write("donor.dat", old);
  // A directory under the working file's name makes writing it fail.
  fs::create_directory(dir_ / "Donor.TMP");
  // The failure surfaces as a thrown Failure, and the original data file is left unchanged.
  EXPECT_THROW(convertDonorFile(env_), Failure);
  EXPECT_EQ(dir_.read("donor.dat"), old);
  EXPECT_TRUE(fs::is_directory(dir_ / "Donor.TMP"));
}

// On an all-blank row npos + 1 wraps to 0, so the whole row is erased.
std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

TEST(ConversionScreen, ShowsTheCountAndWaitsForAKey) {
  TextScreen screen;
  Conversion c;
  c.outcome = Conversion::Outcome::converted;
  c.recordCount = 12;
  drawConversionResult(screen, c);
  // The 18 leading blanks put the message at column 19, which is the cell whose attribute 0x8C is
  // checked. The count line starts at column 23 after 22 blanks.
  EXPECT_EQ(trimmed(screen.rowText(11)),
            "                  Conversion of DONOR.DAT file completed!");
  EXPECT_EQ(screen.cell(11, 19).attr, 0x8C);
  EXPECT_EQ(trimmed(screen.rowText(14)), "                      There Were 12 Records Converted!");
  EXPECT_EQ(screen.cell(14, 23).attr, 0x0F);
  EXPECT_EQ(trimmed(screen.rowText(25)), "Press any key to continue");
  EXPECT_EQ(screen.cell(25, 1).attr, 0x0E);
}

TEST(ConversionScreen, ARefusalSaysWhy) {
  TextScreen screen;
  Conversion c;
  c.outcome = Conversion::Outcome::currentLayout;
  drawConversionResult(screen, c);
  // A refusal shows conversionProblem's text from column 1 of row 11, where the success message
  // would be, with the same key prompt on row 25.
  EXPECT_EQ(trimmed(screen.rowText(11)), conversionProblem(c));
  EXPECT_EQ(trimmed(screen.rowText(25)), "Press any key to continue");
}

}  // namespace
}  // namespace alms
