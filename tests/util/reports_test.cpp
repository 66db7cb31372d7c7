/*
 * Drives the donor report and the single-record actions through a fixture that writes donor.dat
 * into a scratch directory, sends printer port LPT2 to office.prn there, and fixes the clock.
 * IdleSysop stands in for the wait on keyboard input: it lets each timed page wait run out on the
 * fake clock and answers the untimed closing wait with a space, so showReportOnScreen returns.
 * Screen output is checked cell by cell, while printed and exported text is compared with the
 * formatting functions' own output.
 */
#include "util/reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "donorfile/donor_codec.h"
#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/sysop_terminal.h"
#include "support/scratch_files.h"
#include "util/donor_fixtures.h"
#include "util/financial_report.h"
#include "util/record_export.h"
#include "util/record_printout.h"

namespace alms {
namespace {

// A keyboard on which nobody types during a page wait (the fake clock runs
// the wait out) and a key comes when the report waits without a limit.
class IdleSysop : public EventWait {
 public:
  IdleSysop(FakeClock& clock, HeadlessTerminal& terminal) : clock_(clock), terminal_(terminal) {}
  // Page waits are recorded and the fake clock is moved past them, so the report sees its minute
  // expire with no key.
  void wait(int, int, int64_t timeoutMs) override {
    // Any wait longer than a page's is the closing wait without a limit.
    if (timeoutMs > 60'000) {
      terminal_.pushKey(' ');
    } else {
      timedWaits.push_back(timeoutMs);
      clock_.advanceMs(timeoutMs);
    }
  }
  std::vector<int64_t> timedWaits;

 private:
  FakeClock& clock_;
  HeadlessTerminal& terminal_;
};

class KeyboardTerminal : public HeadlessTerminal {
 public:
  int keyboardFd() const override { return 0; }
};

// Drops trailing spaces. An all-space row gives npos + 1, which wraps to 0 and empties the string.
std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

UtilityConfig officePrinter() {
  UtilityConfig config;
  config.printerPort = "LPT2";
  return config;
}

class ReportsTest : public ::testing::Test {
 protected:
  // Odd numbers give check pledges named CHECKn and even ones card pledges named CARDn, so 16
  // records are 8 of each.
  void writeDonors(int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i) {
      writeDonorRecord(bytes, i % 2 == 0 ? test::cardPledge("CARD" + std::to_string(i))
                                         : test::checkPledge("CHECK" + std::to_string(i)));
    }
    dir_.write("donor.dat", bytes);
  }

  // Members are built in this order, so dir_ exists before env_ and context_ take paths from it,
  // and sysop_ and screen_ get a clock and terminal already made.
  test::ScratchDir dir_{test::ScratchDir::Enter::yes};
  // Points port LPT2, named by officePrinter, at office.prn in the scratch directory so printed
  // output can be read back.
  Environment env_{{{"ALMS_LPT2", dir_ / "office.prn"}}};
  FakeClock clock_{{2027, 1, 2, 8, 0, 0}};
  UtilityContext context_{env_, clock_, officePrinter(), dir_ / "donor.dat"};
  KeyboardTerminal terminal_;
  IdleSysop sysop_{clock_, terminal_};
  UtilityScreen screen_{terminal_, sysop_, clock_};
};

TEST_F(ReportsTest, ScreenPagesTurnAfterAMinuteWithoutAKey) {
  struct Case {
    int records;
    std::size_t pageWaits;
  };
  // Expected waits equal the record count divided by 15, rounded down: 14 gives none, 29 gives one
  // and 30 gives two, each of 60,000 ms.
  const Case cases[] = {{1, 0}, {14, 0}, {15, 1}, {29, 1}, {30, 2}};
  for (const Case& c : cases) {
    writeDonors(c.records);
    // sysop_ lives across all cases, so its record is emptied before each run.
    sysop_.timedWaits.clear();
    showReportOnScreen(screen_, context_);
    EXPECT_EQ(sysop_.timedWaits, std::vector<int64_t>(c.pageWaits, 60'000)) << c.records;
  }
}

TEST_F(ReportsTest, ScreenShowsTheLastPageAndTheTotals) {
  writeDonors(16);
  showReportOnScreen(screen_, context_);
  const TextScreen& cells = screen_.cells();
  EXPECT_EQ(trimmed(cells.rowText(1)), "                     Almsgate Utility");
  EXPECT_EQ(cells.cell(1, 22).attr, 0x0B);
  EXPECT_EQ(cells.cell(7, 1).attr, 0x0C);
  EXPECT_EQ(trimmed(cells.rowText(8)),
            "   12-10-1994      CHECK15 DOE               25.00       0.00      25.00");
  EXPECT_EQ(cells.cell(8, 4).attr, 0x07);
  EXPECT_EQ(trimmed(cells.rowText(9)).substr(0, 29), "   12-11-1994      CARD16 ROE");
  // The 39 dashes from column 38 rule off the three amount columns above the totals.
  EXPECT_EQ(trimmed(cells.rowText(10)), std::string(37, ' ') + std::string(39, '-'));
  // Sixteen records are 8 checks of $25 pledged and $0 received and 8 cards of $50 pledged and $20
  // received: 8*25 + 8*50 = 600, 8*20 = 160, and 600 - 160 = 440.
  EXPECT_EQ(trimmed(cells.rowText(11)), std::string(41, ' ') + "$  600.00  $  160.00  $  440.00");
  EXPECT_EQ(trimmed(cells.rowText(13)),
            "                                 Cash Donations     $    0.00");
  // Only card pledges received money, so credit carries all $160 and cash is zero.
  EXPECT_EQ(trimmed(cells.rowText(14)),
            "                               Credit Donations     $  160.00");
  EXPECT_EQ(trimmed(cells.rowText(15)),
            "                                Total Donations     $  160.00");
  EXPECT_EQ(cells.cell(15, 47).attr, 0x0B);
  EXPECT_EQ(cells.cell(15, 53).attr, 0x0F);
}

TEST_F(ReportsTest, PrintedReportGoesToTheConfiguredPort) {
  writeDonors(3);
  printReport(context_);
  // The bytes sent to the port must equal printedReport over the records decoded back from
  // donor.dat.
  EXPECT_EQ(dir_.read("office.prn"), printedReport(readDonorFile(dir_.read("donor.dat"))));
}

TEST_F(ReportsTest, AnEmptyDonorFileReportsNoLinesAndZeroTotals) {
  dir_.write("donor.dat", "");
  printReport(context_);
  EXPECT_EQ(dir_.read("office.prn"), printedReport({}));
}

TEST_F(ReportsTest, RecordActionsUseTheRecordGiven) {
  // No donor.dat is written here, so both outputs can only come from the records passed in. The
  // printout is dated by the fake clock.
  printRecord(test::cardPledge(), context_);
  exportRecordText(test::checkPledge(), context_);
  EXPECT_EQ(dir_.read("office.prn"), recordPrintout(test::cardPledge(), clock_.now()));
  EXPECT_EQ(dir_.read("DONOR.TXT"), exportBlock(test::checkPledge()));
}

}  // namespace
}  // namespace alms
