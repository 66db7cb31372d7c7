#include "util/reports.h"

namespace alms {

// Not built yet: the report keys do nothing until the reports are in.
void showReportOnScreen(UtilityScreen&, const UtilityContext&) {}
void printReport(const UtilityContext&) {}
void exportRecordText(const DonorRecord&, const UtilityContext&) {}
void printRecord(const DonorRecord&, const UtilityContext&) {}

}  // namespace alms
