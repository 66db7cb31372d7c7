#pragma once
// The browser's report keys: the financial report on the screen (S) and on
// the printer (P), the current record as text in DONOR.TXT (T) and on the
// printer (R). Each returns to the browser with the same record current;
// failures (printer not ready, a donor file that ends inside a record)
// throw Failure.
#include "donorfile/donor_record.h"
#include "util/utility_context.h"
#include "util/utility_screen.h"

namespace alms {

// Reads the donor file on disk and shows the report page by page, then
// waits for a key; the browser redraws its screen afterwards.
void showReportOnScreen(UtilityScreen& screen, const UtilityContext& context);
// Reads the donor file on disk (the browser saves the table first) and
// prints the report; the screen is not touched.
void printReport(const UtilityContext& context);
// Appends the record's block to DONOR.TXT; the screen is not touched.
void exportRecordText(const DonorRecord& record, const UtilityContext& context);
// Prints the record's block; the screen is not touched.
void printRecord(const DonorRecord& record, const UtilityContext& context);

}  // namespace alms
