// almsconv run by the sysop in a BBS directory, on a real terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "door_process.h"

namespace alms::e2e {
namespace {

namespace fs = std::filesystem;

// Each field becomes a quoted line ended by CR LF, so an address holding a comma stays one field.
std::string quotedLines(std::initializer_list<const char*> fields) {
  std::string out;
  for (const char* f : fields) out += std::string("\"") + f + "\"\r\n";
  return out;
}

// Each record in the donor file opens with this line of forty asterisks.
const std::string kMark(40, '*');

// A record in the old layout has fourteen quoted lines. Between test records only the first name
// and address differ.
std::string oldRecord(const char* first, const char* address) {
  return quotedLines({kMark.c_str(), "09:15:02", "12-10-1994", first, "DOE", address, "DOVER", "NH",
                      "03820", "603-555-0100", "V", "12/96", "4111", "25"});
}

// Runs almsconv in place of the door, in dir, with no caller line wired.
DoorRun converterRun(const std::string& dir, std::vector<std::string> args = {}) {
  DoorRun run{dir, std::move(args), {}, CallerWiring::none};
  run.program = ALMSCONV_PATH;
  return run;
}

TEST(Converter, ConvertsShowsTheCountAndKeepsABackup) {
  const std::string dir = makeWorkDir("almsconv", false);
  const std::string old = oldRecord("JOHN", "1 MAIN ST, APT 2") + oldRecord("MARY", "2 ELM ST");
  writeFile(dir + "/donor.dat", old);
  DoorProcess conv(converterRun(dir));
  ASSERT_TRUE(conv.waitForConsoleText("Press any key to continue"));
  EXPECT_EQ(conv.console().row(11),
            std::string(18, ' ') + "Conversion of DONOR.DAT file completed!");
  EXPECT_EQ(conv.console().row(14), std::string(22, ' ') + "There Were 2 Records Converted!");
  EXPECT_EQ(conv.console().row(25), "Press any key to continue");
  EXPECT_FALSE(conv.exited()) << "it waits for a key";
  conv.console().type("x");
  EXPECT_EQ(conv.waitExit(), 0);

  // Conversion appends these four quoted lines after each old record, so both records grow by the
  // same tail.
  const std::string added = quotedLines({"00/00", "0", "?", "Previous Version"});
  EXPECT_EQ(readFile(dir + "/donor.dat"),
            oldRecord("JOHN", "1 MAIN ST, APT 2") + added + oldRecord("MARY", "2 ELM ST") + added);
  // The untouched input goes to donor.bak, and the temporary file is removed.
  EXPECT_EQ(readFile(dir + "/donor.bak"), old);
  EXPECT_FALSE(fs::exists(dir + "/Donor.TMP"));
  // The converted file keeps the lower-case name it was found under, and no upper-case copy
  // appears beside it.
  EXPECT_FALSE(fs::exists(dir + "/DONOR.DAT"));
}

TEST(Converter, RunTwiceTheSecondRunChangesNothing) {
  const std::string dir = makeWorkDir("almsconv_twice", false);
  writeFile(dir + "/DONOR.DAT", oldRecord("JOHN", "1 MAIN ST"));
  {
    DoorProcess first(converterRun(dir));
    ASSERT_TRUE(first.waitForConsoleText("There Were 1 Records Converted!"));
    first.console().type("\r");
    ASSERT_EQ(first.waitExit(), 0);
  }
  const std::string converted = readFile(dir + "/DONOR.DAT");
  const std::string backup = readFile(dir + "/donor.bak");
  DoorProcess second(converterRun(dir));
  ASSERT_TRUE(
      second.waitForConsoleText("DONOR.DAT is already in the current layout: nothing converted"));
  second.console().type(" ");
  EXPECT_EQ(second.waitExit(), 0);
  EXPECT_EQ(readFile(dir + "/DONOR.DAT"), converted);
  EXPECT_EQ(readFile(dir + "/donor.bak"), backup);
}

TEST(Converter, AMissingDonorFileIsSaidAndNothingIsCreated) {
  const std::string dir = makeWorkDir("almsconv_missing", false);
  DoorProcess conv(converterRun(dir));
  ASSERT_TRUE(conv.waitForConsoleText("DONOR.DAT not found in this directory"));
  conv.console().type("q");
  EXPECT_EQ(conv.waitExit(), 0);
  // With no donor file, the run leaves the directory empty: no backup and no data file.
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST(Converter, AnUnexpectedArgumentIsRefusedWithTheUsage) {
  const std::string dir = makeWorkDir("almsconv_args", false);
  writeFile(dir + "/DONOR.DAT", oldRecord("JOHN", "1 MAIN ST"));
  DoorProcess conv(converterRun(dir, {"/now"}));
  // An unknown switch exits with code 1 before any work, so the data file is neither converted nor
  // backed up.
  EXPECT_EQ(conv.waitExit(), 1);
  EXPECT_EQ(readFile(dir + "/DONOR.DAT"), oldRecord("JOHN", "1 MAIN ST"));
  EXPECT_FALSE(fs::exists(dir + "/donor.bak"));
}

}  // namespace
}  // namespace alms::e2e
