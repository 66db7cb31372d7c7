/*
 * Checks the financial report the utility shows on screen and prints. Each record becomes one line
 * of date, name and the pledged, received and standing amounts, where standing is pledged less
 * received. amountCents turns amount text into whole cents, and ReportTotals adds records up and
 * splits received money into cash and credit. PageCounter decides where pages break. printedReport
 * joins these into CR LF text with a header on every page and a form feed after each page. The
 * screen functions return ScreenText rows that carry colour attributes.
 */
#include "util/financial_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/donor_fixtures.h"

namespace alms {
namespace {

using test::cardPledge;
using test::checkPledge;

// Splits CR LF lines; the form feed stays on its own line.
std::vector<std::string> lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    out.push_back(bytes.substr(start, end - start));
  }
  // A trailing piece with no CR LF would be dropped from the result, so this check makes sure none
  // was left.
  EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
  return out;
}

TEST(ReportLine, ColumnsForAShortName) {
  DonorRecord r = cardPledge("AL", "LI");
  EXPECT_EQ(screenReportLine(r).text,
            "   12-11-1994      AL LI                     50.00      20.00      30.00");
  EXPECT_EQ(screenReportLine(r).attr, 0x07);
  const std::string printed = printedReportLine(r);
  EXPECT_EQ(printed, "   12-11-1994    AL LI                     50.00      20.00      30.00\r\n");
  // Name from column 18 (20 on screen), amounts in columns 41-48, 52-59, 63-70.
  EXPECT_EQ(printed.substr(17, 5), "AL LI");
  EXPECT_EQ(printed.substr(40, 8), "   50.00");
  EXPECT_EQ(printed.substr(51, 8), "   20.00");
  EXPECT_EQ(printed.substr(62, 8), "   30.00");
  // On screen the amounts sit two columns right of the printed ones, following the two extra
  // blanks before the name.
  EXPECT_EQ(screenReportLine(r).text.substr(42, 8), "   50.00");
}

TEST(ReportLine, ALongNamePushesTheAmountsRight) {
  // A 30-character name runs past where the pledged field normally starts. The amounts follow
  // right after it, so the name is never cut.
  DonorRecord r = checkPledge("ABCDEFGHIJKLMNO", "PQRSTUVWXYZABC");  // 30 characters with the blank
  EXPECT_EQ(reportName(r), "ABCDEFGHIJKLMNO PQRSTUVWXYZABC");
  EXPECT_EQ(printedReportLine(r),
            "   12-10-1994    ABCDEFGHIJKLMNO PQRSTUVWXYZABC   25.00       0.00      25.00\r\n");
}

TEST(ReportLine, MoreReceivedThanPledgedStandsNegative) {
  DonorRecord r = checkPledge();
  r.amountReceived = "40";
  // Standing is pledged minus received: 25.00 - 40.00 = -15.00, with the sign kept inside the same
  // field width.
  EXPECT_EQ(printedReportLine(r).substr(40), "   25.00      40.00     -15.00\r\n");
}

TEST(AmountCents, ReadsTheNumberTheTextBeginsWith) {
  struct Case {
    const char* text;
    int64_t cents;
  };
  // A leading blank is skipped and exponent notation is accepted, so 2e3 is 2000 dollars. Reading
  // stops at a comma or a word. Huge values are held at plus or minus 10^15 cents.
  const Case cases[] = {
      {"25", 2500},
      {"", 0},
      {"abc", 0},
      {"12.34", 1234},
      {"1,000", 100},
      {" 7", 700},
      {"-3", -300},
      {"2e3", 200000},
      {"10 DOLLARS", 1000},
      {"1e300", 1'000'000'000'000'000},
      {"-1e300", -1'000'000'000'000'000},
  };
  for (const Case& c : cases) EXPECT_EQ(amountCents(c.text), c.cents) << c.text;
}

TEST(ReportTotals, ReceivedMoneyIsSplitByTheCardNumber) {
  struct Case {
    const char* cardNumber;
    int64_t cash, credit;
  };
  // An empty card number, a leading space or a dash gives cash, while a leading digit or letter
  // gives credit. A card number of exactly 0 still counts toward received but in neither split.
  const Case cases[] = {
      {"", 1000, 0},  {" 4111", 1000, 0}, {"-", 1000, 0}, {"4111", 0, 1000},
      {"X", 0, 1000}, {"01", 0, 1000},    {"0", 0, 0},
  };
  for (const Case& c : cases) {
    DonorRecord r = checkPledge();
    r.cardNumber = c.cardNumber;
    r.amountReceived = "10";
    ReportTotals t;
    t.add(r);
    EXPECT_EQ(t, (ReportTotals{2500, 1000, c.cash, c.credit})) << '"' << c.cardNumber << '"';
    // Standing is 2500 - 1000 = 1500 cents, whatever the split.
    EXPECT_EQ(t.standing(), 1500);
  }
}

TEST(ReportTotals, ManySmallAmountsSumToTheExactCent) {
  DonorRecord r = checkPledge();
  r.amountPledged = "0.10";
  r.amountReceived = "0.01";
  ReportTotals t;
  for (int i = 0; i < 100'000; ++i) t.add(r);
  EXPECT_EQ(t.pledged, 1'000'000);
  EXPECT_EQ(t.received, 100'000);
  EXPECT_EQ(t.cash, 100'000);
}

TEST(ReportTotals, AbsurdAmountsSaturateInsteadOfWrapping) {
  DonorRecord r = checkPledge();
  r.amountPledged = "1e300";
  r.amountReceived = "-1e300";
  ReportTotals t;
  // Each add brings 10^15 cents, so 20,000 adds would pass the int64 limits of about 9.2*10^18
  // after some 9,200. The sums stop at the limits, and standing, INT64_MAX minus INT64_MIN, is
  // held at INT64_MAX.
  for (int i = 0; i < 20'000; ++i) t.add(r);
  EXPECT_EQ(t.pledged, INT64_MAX);
  EXPECT_EQ(t.received, INT64_MIN);
  EXPECT_EQ(t.standing(), INT64_MAX);
}

TEST(PageCounter, FirstPageHoldsOneLineFewer) {
  struct Case {
    int pageLines;
    std::vector<int> breaksBefore;  // 1-based record numbers
  };
  const Case cases[] = {
      {kScreenPageLines, {15, 30, 45}},
      {kPrintedPageLines, {50, 100, 150}},
  };
  for (const Case& c : cases) {
    PageCounter page(c.pageLines);
    std::vector<int> breaks;
    // The counter is asked once per record, and the loop runs one record past the last expected
    // break to show no extra break follows.
    for (int record = 1; record <= c.breaksBefore.back() + 1; ++record) {
      if (page.breakBeforeNextLine()) breaks.push_back(record);
    }
    EXPECT_EQ(breaks, c.breaksBefore) << c.pageLines;
  }
}

TEST(ScreenReport, HeaderAndTotalsStandUnderTheirColumns) {
  const std::vector<ScreenText> header = screenReportHeader();
  ASSERT_EQ(header.size(), 7u);
  EXPECT_EQ(header[3], (ScreenText{0x0A, "   [Press Enter]", true}));
  EXPECT_EQ(header[6].text, std::string(76, '-'));
  EXPECT_EQ(header[5].text.find("Pledged"), 43u);

  // Totals are pledged, received, cash, credit in cents: 123450 pledged less 2500 received stands
  // at $1,209.50. The dollar signs start at column 42, under the amount columns.
  ReportTotals t{123450, 2500, 2000, 500};
  const std::vector<ScreenText> totals = screenReportTotals(t);
  ASSERT_EQ(totals.size(), 9u);
  EXPECT_EQ(totals[0], (ScreenText{0x0C, std::string(37, ' ') + std::string(39, '-'), true}));
  const std::string& figures = totals[1].text;
  EXPECT_EQ(totals[1].attr, 0x0F);
  EXPECT_EQ(figures.find('$'), 41u);  // column 42
  EXPECT_EQ(figures.substr(41), "$1,234.50  $   25.00  $1,209.50");
  EXPECT_EQ(totals[3],
            (ScreenText{0x0B, "                                 Cash Donations     ", false}));
  EXPECT_EQ(totals[4], (ScreenText{0x0F, "$   20.00", true}));
  EXPECT_EQ(totals[6].text, "$    5.00");
  EXPECT_EQ(totals[8].text, "$   25.00");
}

TEST(PrintedReport, OneRecordByteForByte) {
  const std::string expected =
      "\r\n\r\n"
      "                     Almsgate Utility\r\n"
      "                               Financial Report\r\n"
      "\r\n\r\n"
      "   Date          Name                     Amount     Amount     Amount    \r\n"
      "                                         Pledged   Received   Standing    \r\n" +
      std::string(74, '_') + "\r\n\r\n" +
      "   12-11-1994    MARY ROE                  50.00      20.00      30.00\r\n" +
      std::string(38, ' ') + std::string(38, '_') + "\r\n\r\n" +
      "                                       $   50.00  $   20.00  $   30.00\r\n"
      "\r\n\r\n"
      "                                 Cash Donations   $    0.00\r\n\r\n"
      "                               Credit Donations   $   20.00\r\n\r\n"
      "                                Total Donations   $   20.00\r\n"
      "\f\r\n";
  // The one-record report shows the whole layout: the header, the record line, an underline under
  // the amounts, the totals row, the three donation lines and the closing form feed on its own
  // line.
  EXPECT_EQ(printedReport({cardPledge()}), expected);
}

// Record lines per page, read back from the printed bytes.
std::vector<int> linesPerPage(const std::string& report) {
  std::vector<int> pages{0};
  for (const std::string& line : lines(report)) {
    if (line == "\f") pages.push_back(0);
    // Only record lines begin with the fixtures' date prefix, so header and totals lines are not
    // counted.
    if (line.rfind("   12-1", 0) == 0) ++pages.back();
  }
  // Every report ends with a form feed, which opens an empty count that is dropped here.
  pages.pop_back();  // after the closing form feed
  return pages;
}

TEST(PrintedReport, PagesHold49ThenFiftyRecords) {
  struct Case {
    int records;
    std::vector<int> pages;
  };
  const Case cases[] = {
      {1, {1}}, {49, {49}}, {50, {49, 1}}, {99, {49, 50}}, {100, {49, 50, 1}},
  };
  for (const Case& c : cases) {
    std::vector<DonorRecord> records(static_cast<std::size_t>(c.records), checkPledge());
    const std::string report = printedReport(records);
    EXPECT_EQ(linesPerPage(report), c.pages) << c.records;
  }
}

TEST(PrintedReport, EveryPageStartsWithTheHeader) {
  std::vector<DonorRecord> records(50, checkPledge());
  const std::string report = printedReport(records);
  const std::string pageBreak = "\f\r\n" + printedReportHeader();
  const std::size_t at = report.find(pageBreak);
  ASSERT_NE(at, std::string::npos);
  // The record line right before the page break is the 49th, so the break sits exactly where that
  // line ends.
  EXPECT_EQ(report.rfind(printedReportLine(records[0]), at) + printedReportLine(records[0]).size(),
            at)
      << "the break follows line 49";
  // With 50 records there is just one break between pages.
  EXPECT_EQ(report.find(pageBreak, at + 1), std::string::npos);
  // Every line, underlines included, fits an 80-column page.
  for (const std::string& line : lines(report)) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace alms
