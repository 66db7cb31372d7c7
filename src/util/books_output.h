#pragma once
// almsedit's forms for scripts and cron: the printed financial report on
// standard output (--report) and every record as a CSV file (--csv FILE).
// Both read donor.dat under its shared lock and change nothing.
#include <ostream>
#include <string>

#include "platform/environment.h"

namespace alms {

// Each returns the exit code: 0, or 1 after one clear line on `err` (a
// missing or unreadable donor file, a CSV file that cannot be written).
int writeReportTo(std::ostream& out, std::ostream& err, const Environment& env);
int writeCsvFile(const std::string& csvPath, std::ostream& err, const Environment& env);

}  // namespace alms
