/*
 * Both commands first go through readRecords, which turns each failure into one line on err and
 * nullopt, so the callers only map that to exit code 1. The report then goes to the given stream,
 * and the CSV goes to a path resolved from the name the user gave.
 */
#include "util/books_output.h"

#include <optional>
#include <vector>

#include "platform/dos_path.h"
#include "platform/error_log.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "util/donor_csv.h"
#include "util/donor_table.h"
#include "util/financial_report.h"

namespace alms {

namespace {

// Every record of donor.dat (none for an empty file), or the line saying
// why there are none to give.
std::optional<std::vector<DonorRecord>> readRecords(const Environment& env, std::ostream& err) {
  const std::string path = donorFilePath(env);
  try {
    // Checked first so a missing file gets its own message rather than a generic read error.
    if (!fileExists(path)) {
      err << "almsedit: donor.dat not found in this directory\n";
      return std::nullopt;
    }
    std::optional<DonorTable> table = loadDonorTable(path);
    // No table from the loader is taken as zero records, so an empty file still gives a report.
    if (!table) return std::vector<DonorRecord>{};
    return std::move(table->records);
  } catch (const Failure& f) {
    // A past-end failure that carries detail prints that detail alone; any other failure prints
    // the message for its error number.
    if (f.errorNumber() == error::inputPastEnd && !f.detail().empty()) {
      err << "almsedit: " << f.detail() << "\n";
    } else {
      err << "almsedit: cannot read donor.dat: " << errorMessage(f.errorNumber()) << "\n";
    }
    return std::nullopt;
  }
}

}  // namespace

int writeReportTo(std::ostream& out, std::ostream& err, const Environment& env) {
  const auto records = readRecords(env, err);
  if (!records) return 1;
  out << printedReport(*records);
  // Flushing before the check makes a failed write show in the stream's state.
  out.flush();
  if (!out) {
    err << "almsedit: the report could not be written to standard output\n";
    return 1;
  }
  return 0;
}

int writeCsvFile(const std::string& csvName, std::ostream& err, const Environment& env) {
  const auto records = readRecords(env, err);
  if (!records) return 1;
  // The resolved path is compared with donor.dat by file identity below, not by name.
  const std::string csvPath = resolveDosPath(csvName, env);
  try {
    // A slip of the keyboard must not put a spreadsheet where the pledges were.
    if (fileExists(csvPath) && fileIdentity(csvPath) == fileIdentity(donorFilePath(env))) {
      err << "almsedit: " << csvName << " is the donor file itself; choose another name\n";
      return 1;
    }
    writeDonorCsv(csvPath, *records);
  } catch (const Failure& f) {
    // The message names the file as the user typed it, not the resolved path.
    err << "almsedit: cannot write " << csvName << ": " << errorMessage(f.errorNumber()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace alms
