/*
 * Implements the report keys. The screen report rereads the donor file from disk, draws a header,
 * and then draws one line per record, keeping running totals in ReportTotals. When the page is
 * full it waits for a key (or a minute) and redraws the header. The printed report and the record
 * printout are sent as single jobs through printOnUtilityPrinter, each with its own location
 * number for the error log.
 */
#include "util/reports.h"

#include <optional>
#include <vector>

#include "util/donor_table.h"
#include "util/financial_report.h"
#include "util/record_export.h"
#include "util/record_printout.h"

namespace alms {

namespace {

constexpr int kPrintRecordLocation = 420;
constexpr int kPrintReportLocation = 430;
// A screen page that no key turns turns itself after a minute.
constexpr int64_t kPageWaitMs = 60'000;

// The file on disk, as the last save left it (no records for an empty file).
std::vector<DonorRecord> recordsOnDisk(const UtilityContext& context) {
  std::optional<DonorTable> table = loadDonorTable(context.donorPath);
  // A missing or empty file gives an empty vector, so the screen report shows only its header and
  // zero totals.
  return table ? std::move(table->records) : std::vector<DonorRecord>{};
}

void draw(UtilityScreen& screen, const ScreenText& piece) {
  // The attribute byte holds the foreground in its low four bits and the background in bits 4 to
  // 6. For example, 0x1E gives foreground 14 on background 1. Bit 7 is dropped.
  screen.write(piece.text, piece.attr & 0x0F, (piece.attr >> 4) & 0x07);
  if (piece.lineEnd) screen.lineEnd();
}

void drawReportHeader(UtilityScreen& screen) {
  screen.clear();
  for (const ScreenText& line : screenReportHeader()) draw(screen, line);
}

}  // namespace

void showReportOnScreen(UtilityScreen& screen, const UtilityContext& context) {
  const std::vector<DonorRecord> records = recordsOnDisk(context);
  drawReportHeader(screen);
  ReportTotals totals;
  PageCounter page(kScreenPageLines);
  for (const DonorRecord& record : records) {
    // Each record is added to the totals before the page check, so every record is counted whether
    // or not a page break comes first.
    totals.add(record);
    // The header is redrawn before the line that would overflow the page. The wait returns on any
    // key, or after kPageWaitMs.
    if (page.breakBeforeNextLine()) {
      screen.waitKey(kPageWaitMs);
      drawReportHeader(screen);
    }
    // Keys typed while a page is being drawn are discarded, so they cannot turn the next page
    // early.
    screen.flushKeys();
    draw(screen, screenReportLine(record));
  }
  for (const ScreenText& piece : screenReportTotals(totals)) draw(screen, piece);
  // After the totals, the wait has no time limit.
  screen.waitKey();
}

void printReport(const UtilityContext& context) {
  printOnUtilityPrinter(context, printedReport(recordsOnDisk(context)), kPrintReportLocation);
}

void exportRecordText(const DonorRecord& record, const UtilityContext& context) {
  appendExportBlock(record, context.env);
}

void printRecord(const DonorRecord& record, const UtilityContext& context) {
  // The printout's heading date comes from the context clock at the moment of printing.
  printOnUtilityPrinter(context, recordPrintout(record, context.clock.now()), kPrintRecordLocation);
}

}  // namespace alms
