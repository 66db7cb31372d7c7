// almsedit on a real terminal: paging, editing and what reaches the disk.
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "donorfile/donor_codec.h"
#include "door_process.h"
#include "utility_process.h"

namespace alms::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Record n differs by first name and by time: n = 12 gives "DONOR12" and "10:00:02". The "25" is
// the amount pledged that the edit test expects to survive a too-short entry.
DonorRecord pledge(int n) {
  return {kRecordMark,  "10:00:0" + std::to_string(n % 10),
          "01-02-1995", "DONOR" + std::to_string(n),
          "LAST",       "1 MAIN ST",
          "DOVER",      "NH",
          "03820",      "603-555-0100",
          "",           "",
          "",           "25",
          "00/00",      "0",
          "?",          ""};
}

// Records 1 to records, encoded one after another; 0 gives an empty string. The same bytes seed
// the file and serve as the expected disk contents.
std::string donorFile(int records) {
  std::string bytes;
  for (int n = 1; n <= records; ++n) writeDonorRecord(bytes, pledge(n));
  return bytes;
}

// The escape sequences an xterm-style terminal sends for these keys.
constexpr const char* kPageDown = "\x1b[6~";
constexpr const char* kPageUp = "\x1b[5~";
constexpr const char* kUp = "\x1b[A";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kHome = "\x1b[H";
constexpr const char* kEnd = "\x1b[F";

// Each test works in its own directory named after the test, and TearDown deletes it.
class UtilityBrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeWorkDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string donorPath() const { return dir_ + "/donor.dat"; }

  std::string dir_;
};

// The record number on row 5 and the first name on row 8.
std::string shownRecord(UtilityProcess& edit) {
  // substr(47) throws std::out_of_range if row 5 is shorter than 47 characters.
  return edit.screen().row(5).substr(47) + " | " + edit.screen().row(8);
}

// Every row that differs between two test records, so a wait on it sees the
// whole screen drawn and not just its first changed row.
bool showsRecord(UtilityProcess& edit, int record, int of) {
  const auto& screen = edit.screen();
  // Record 2 of 4 needs row 5 to end "Record #: 2   of  4", row 7 to hold "10:00:02" and row 8 to
  // start "First Name: DONOR2 ". The trailing space keeps DONOR1 from matching DONOR12.
  return screen.row(5).ends_with("Record #: " + std::to_string(record) + "   of  " +
                                 std::to_string(of)) &&
         screen.row(7).find("10:00:0" + std::to_string(record % 10)) != std::string::npos &&
         screen.row(8).starts_with("First Name: DONOR" + std::to_string(record) + " ");
}

TEST_F(UtilityBrowseTest, EveryPagingKeyWrapsAroundTheTable) {
  writeFile(donorPath(), donorFile(4));
  UtilityProcess edit({dir_, {}, {}});
  ASSERT_TRUE(edit.waitFor([&] { return showsRecord(edit, 1, 4); })) << edit.screen().screenText();

  // Traced from record 1: PageDown 2, Down 3, End 4, PageDown wraps to 1, PageUp wraps to 4, Up 3,
  // Home 1, Up wraps to 4, Down wraps to 1, and the unbound "x" stays on 1.
  struct Step {
    const char* keys;
    int record;
  } steps[] = {
      {kPageDown, 2}, {kDown, 3}, {kEnd, 4}, {kPageDown, 1}, {kPageUp, 4},
      {kUp, 3},       {kHome, 1}, {kUp, 4},  {kDown, 1},     {"x", 1},
  };
  for (const Step& s : steps) {
    edit.type(s.keys);
    const std::string row8 = "First Name: DONOR" + std::to_string(s.record) + " ";
    const std::string row5 = "Record #: " + std::to_string(s.record) + "   of  4";
    // Both rows must agree, because a half-drawn screen could show the new name beside the old
    // counter.
    ASSERT_TRUE(edit.waitFor([&] {
      return edit.screen().row(8).starts_with(row8) && edit.screen().row(5).ends_with(row5);
    })) << testing::PrintToString(s.keys)
        << ": " << shownRecord(edit);
  }
  edit.type("q");
  EXPECT_EQ(edit.waitExit(), 0);
  // Paging alone leaves the file byte for byte as written.
  EXPECT_EQ(readFile(donorPath()), donorFile(4));
}

TEST_F(UtilityBrowseTest, OneRecordStaysOnEveryKey) {
  writeFile(donorPath(), donorFile(1));
  UtilityProcess edit({dir_, {}, {}});
  ASSERT_TRUE(edit.waitForText("Record #: 1   of  1"));
  for (const char* key : {kPageDown, kPageUp, kUp, kDown, kHome, kEnd}) {
    edit.type(key);
    // The screen is drawn again, the same as before.
    EXPECT_TRUE(edit.waitFor([&] {
      return edit.screen().row(5).ends_with("Record #: 1   of  1") &&
             edit.screen().row(8).starts_with("First Name: DONOR1 ");
    })) << testing::PrintToString(key)
        << "\n"
        << edit.screen().screenText();
  }
  // Escape ends the program with status 0, as q does.
  edit.type("\x1b");
  EXPECT_EQ(edit.waitExit(), 0);
}

TEST_F(UtilityBrowseTest, EditTakesTwoCharacterAmountsAndSavesAtOnce) {
  writeFile(donorPath(), donorFile(2));
  UtilityProcess edit({dir_, {}, {}});
  ASSERT_TRUE(edit.waitForText("Record #: 1   of  2"));
  edit.type(kPageDown);
  ASSERT_TRUE(edit.waitForText("First Name: DONOR2"));
  edit.type("e");
  // Amount pledged "7" is too short and keeps 25; the expiry date, amount
  // received and memo are taken as typed.
  edit.type("7\r");
  // Keys are sent without waiting, and the program takes them field by field in order.
  edit.type("12/96\r");
  edit.type("40\r");
  edit.type("Paid, thanks\r");
  // The memo is the last field, so once it shows, the rows above it are drawn too.
  ASSERT_TRUE(edit.waitFor([&] {
    return edit.screen().row(14).starts_with(" Memo Line: Paid, thanks");
  })) << edit.screen().screenText();
  EXPECT_TRUE(edit.screen().row(11).ends_with("Amount Pledged: $25.00")) << edit.screen().row(11);
  EXPECT_TRUE(edit.screen().row(12).ends_with("BBS Exp Date: 12/96")) << edit.screen().row(12);
  EXPECT_TRUE(edit.screen().row(13).ends_with("Amount Received: $40.00")) << edit.screen().row(13);

  // On disk before the program ends.
  DonorRecord expected = pledge(2);
  expected.bbsExpiry = "12/96";
  expected.amountReceived = "40";
  expected.memo = "Paid, thanks";
  // Polled while the program still runs: the save lands before exit, with record 1 untouched and
  // record 2 edited.
  ASSERT_TRUE(edit.waitFor([&] {
    std::string want;
    writeDonorRecord(want, pledge(1));
    writeDonorRecord(want, expected);
    return readFile(donorPath()) == want;
  })) << readFile(donorPath());

  // A second edit: two characters replace the pledge, a shorter old value is cleared.
  edit.type("e");
  // Traced: "150" replaces 25, an empty Enter keeps 12/96, the single character "5" leaves 40, and
  // an empty Enter keeps the memo.
  edit.type("150\r\r5\r\r");
  ASSERT_TRUE(edit.waitFor([&] {
    return edit.screen().row(11).ends_with("Amount Pledged: $150.00");
  })) << edit.screen().row(11);
  EXPECT_TRUE(edit.screen().row(13).ends_with("Amount Received: $40.00")) << edit.screen().row(13);
  EXPECT_TRUE(edit.screen().row(14).starts_with(" Memo Line: Paid, thanks"));
  edit.type("Q");
  ASSERT_EQ(edit.waitExit(), 0);
  expected.amountPledged = "150";
  std::string want;
  writeDonorRecord(want, pledge(1));
  writeDonorRecord(want, expected);
  EXPECT_EQ(readFile(donorPath()), want);
}

TEST_F(UtilityBrowseTest, LetterAndEnvelopeGoToThePrinterAndLeaveTheScreen) {
  std::string bytes = donorFile(2);
  writeFile(donorPath(), bytes);
  // ALMS_LPT1 sends printer output to a file in the work directory.
  UtilityProcess edit({dir_, {}, {{"ALMS_LPT1", dir_ + "/printer.out"}}});
  ASSERT_TRUE(edit.waitForText("Record #: 1   of  2"));
  edit.type(kEnd);
  ASSERT_TRUE(edit.waitFor([&] { return showsRecord(edit, 2, 2); })) << edit.screen().screenText();
  const std::string before = edit.screen().screenText();
  edit.type("lV");
  ASSERT_TRUE(edit.waitFor([&] {
    // The name line is followed by 38 spaces and the street, so this wait sees the indented
    // address block.
    return readFile(dir_ + "/printer.out")
               .find("DONOR2 LAST\r\n" + std::string(38, ' ') + "1 MAIN ST") != std::string::npos;
  })) << readFile(dir_ + "/printer.out");
  const std::string printed = readFile(dir_ + "/printer.out");
  EXPECT_TRUE(printed.starts_with("\r\n\r\n\r\n\r\n\r\n\r\n  ")) << printed;
  EXPECT_NE(printed.find("  DEAR DONOR2,\r\n"), std::string::npos);
  EXPECT_NE(printed.find("personal check or money order.\r\n"), std::string::npos);
  EXPECT_NE(
      printed.find(
          "\f\r\nDana Reyes\r\nHarbor Light BBS\r\n12 Quay Street\r\nPortsmouth, NH 03801\r\n"),
      std::string::npos)
      << printed;
  // Printing must leave the screen exactly as it was before the keys.
  EXPECT_EQ(edit.screen().screenText(), before);
  edit.type("q");
  EXPECT_EQ(edit.waitExit(), 0);
}

// The cases share one directory. "no config" comes last because ALMSG.CFG is removed and never put
// back.
TEST_F(UtilityBrowseTest, StartUpProblemsSayOneLineAndChangeNothing) {
  struct Case {
    const char* name;
    std::string donor;  // "-" for no file
    bool config;
    std::string out;
  } cases[] = {
      {"no donor file", "-", true, "No pledges yet: donor.dat is missing or empty"},
      {"empty donor file", "", true, "No pledges yet: donor.dat is missing or empty"},
      {"truncated", donorFile(2).substr(0, donorFile(2).size() - 20), true,
       "ends inside a record (record 2, field 16)"},
      {"no config", donorFile(1), false, "ALMSG.CFG is missing from the current directory"},
  };
  for (const Case& c : cases) {
    fs::remove(donorPath());
    if (c.donor != "-") writeFile(donorPath(), c.donor);
    if (!c.config) fs::remove(dir_ + "/ALMSG.CFG");
    UtilityProcess edit({dir_, {}, {}});
    ASSERT_EQ(edit.waitExit(), 0) << c.name;
    // The predicate is never true, so this only waits 100 ms for the last output after exit to be
    // read.
    edit.waitFor([] { return false; }, 100ms);
    // The message may reach either the screen or stderr, so both are searched.
    const std::string said = edit.screen().screenText() + edit.errorOutput();
    EXPECT_NE(said.find(c.out), std::string::npos) << c.name << ": " << said;
    EXPECT_EQ(fs::exists(donorPath()), c.donor != "-") << c.name;
    if (c.donor != "-") {
      EXPECT_EQ(readFile(donorPath()), c.donor) << c.name;
    }
    // Start-up problems must not create the error log.
    EXPECT_FALSE(fs::exists(dir_ + "/LINTEL.ERR")) << c.name;
  }
}

// The terminal as the program left it: line editing and echo back on.
bool cookedAgain(UtilityProcess& edit) {
  // The terminal's settings are read through the pty's master end; cooked mode means ICANON and
  // ECHO are both set.
  termios t{};
  if (tcgetattr(edit.screen().masterFd(), &t) != 0) return false;
  return (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0;
}

TEST_F(UtilityBrowseTest, TerminatingSignalsEndItWithTheTerminalRestored) {
  for (int sig : {SIGTERM, SIGHUP}) {
    const std::string bytes = donorFile(2);
    writeFile(donorPath(), bytes);
    UtilityProcess edit({dir_, {}, {}});
    ASSERT_TRUE(edit.waitForText("Record #: 1   of  2"));
    // While browsing, the terminal is not in cooked mode, so the later check shows the signal
    // handling restored it.
    ASSERT_FALSE(cookedAgain(edit));
    kill(edit.pid(), sig);
    EXPECT_EQ(edit.waitExit(), 0) << sig;
    EXPECT_TRUE(cookedAgain(edit)) << sig;
    // "\x1b[?1049l" leaves the alternate screen.
    EXPECT_NE(edit.screen().received().find("\x1b[?1049l"), std::string::npos) << sig;
    // Each pass rewrites the file, so both signals start from the same bytes and must leave them
    // unchanged.
    EXPECT_EQ(readFile(donorPath()), bytes);
  }
}

TEST_F(UtilityBrowseTest, AFailureIsShownLoggedAndRepeatedAfterTheTerminalIsBack) {
  writeFile(donorPath(), donorFile(1));
  // Without the letter template, the letter key "l" fails.
  fs::remove(dir_ + "/ALMSG.LET");
  UtilityProcess edit({dir_, {}, {}});
  ASSERT_TRUE(edit.waitForText("Record #: 1   of  1"));
  edit.type("l");
  ASSERT_TRUE(edit.waitFor([&] {
    const std::string shown = edit.screen().screenText();
    return shown.find("File not found  Aborting") != std::string::npos &&
           shown.find("the letter template ALMSG.LET is missing") != std::string::npos;
  })) << edit.screen().screenText();
  // A keypress dismisses the message, and the program then exits with status 0.
  edit.type(" ");
  ASSERT_EQ(edit.waitExit(), 0);
  EXPECT_TRUE(cookedAgain(edit));
  EXPECT_EQ(edit.errorOutput(),
            "almsedit: File not found: the letter template ALMSG.LET is missing (donor.dat holds "
            "what was last saved)\n");
  // Only the fixed start of the log line is checked.
  EXPECT_TRUE(readFile(dir_ + "/LINTEL.ERR").starts_with("Lintel: ERROR #  53  in Line 4  ON "));
  EXPECT_EQ(readFile(donorPath()), donorFile(1));
}

TEST_F(UtilityBrowseTest, HelpPrintsUsage) {
  UtilityProcess edit({dir_, {"--help"}, {}});
  ASSERT_EQ(edit.waitExit(), 0);
  // Same 100 ms wait, so the usage text printed before exit is read.
  edit.waitFor([] { return false; }, 100ms);
  EXPECT_NE(edit.screen().screenText().find("usage: almsedit"), std::string::npos);
}

}  // namespace
}  // namespace alms::e2e
