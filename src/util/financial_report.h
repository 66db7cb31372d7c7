#pragma once
// The financial report, as text: one line per pledge with the amounts
// pledged, received and still standing, page headers, totals and the
// received money split into cash and credit. The screen and the printer
// show the same figures in slightly different columns; nothing here draws
// or prints.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "donorfile/donor_record.h"

namespace alms {

// An amount field's value in whole cents (the number the text begins with,
// 0 for none). Absurd values are held at a bound far above any real pledge
// so that sums stay exact integers.
int64_t amountCents(std::string_view text);

// Sums kept in whole cents, so no total drifts however many records there are.
struct ReportTotals {
  int64_t pledged = 0, received = 0, cash = 0, credit = 0;
  int64_t standing() const;
  // Adds one record: both amounts to the totals, the received amount to
  // cash or credit by its card number (exactly "0" goes to neither).
  void add(const DonorRecord& record);
  bool operator==(const ReportTotals&) const = default;
};

// Counts record lines against a page of `pageLines`: the first page holds
// one line fewer, because the counter reaching the limit is what breaks
// the page and the line that broke it starts the next page uncounted.
class PageCounter {
 public:
  explicit PageCounter(int pageLines) : pageLines_(pageLines) {}
  // True when a new page (header) comes before the next record line.
  bool breakBeforeNextLine();

 private:
  int pageLines_;
  int linesOnPage_ = 0;
};
inline constexpr int kScreenPageLines = 15;
inline constexpr int kPrintedPageLines = 50;

// "First Last" padded with blanks to 23 characters; a longer name is kept whole.
std::string reportName(const DonorRecord& record);

// A piece of the screen report: text in a PC attribute, with or without a line end.
struct ScreenText {
  uint8_t attr = 0x07;
  std::string text;
  bool lineEnd = true;
  bool operator==(const ScreenText&) const = default;
};
std::vector<ScreenText> screenReportHeader();
ScreenText screenReportLine(const DonorRecord& record);
std::vector<ScreenText> screenReportTotals(const ReportTotals& totals);

// The printed report: CR LF lines, a form feed line between pages and at the end.
std::string printedReportHeader();
std::string printedReportLine(const DonorRecord& record);
std::string printedReportTotals(const ReportTotals& totals);
std::string printedReport(const std::vector<DonorRecord>& records);

}  // namespace alms
