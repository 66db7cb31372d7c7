#pragma once
// The donor file in memory: every record, in file order, numbered from 1
// as the sysop sees them. The table grows with the file; there is no limit.
#include <optional>
#include <string>
#include <vector>

#include "donorfile/donor_record.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace alms {

inline constexpr const char* kDonorFileName = "donor.dat";

struct DonorTable {
  std::vector<DonorRecord> records;
  // The record on the browser screen, 1 to recordCount().
  int currentRecord = 1;
  // The file as this table last read or wrote it, so that a save can tell
  // which records doors appended since.
  FileIdentity fileIdentity;
  long fileSize = 0;

  int recordCount() const { return static_cast<int>(records.size()); }
  DonorRecord& current() { return records.at(static_cast<std::size_t>(currentRecord - 1)); }
  const DonorRecord& current() const {
    return records.at(static_cast<std::size_t>(currentRecord - 1));
  }
};

// The donor file's path in the current directory (found without regard to case).
std::string donorFilePath(const Environment& env);

// Reads the whole file under its shared lock, with record 1 current. A
// missing or empty file gives no table (nothing is created); a file that
// ends inside a record is Failure(62) naming the record and the field.
std::optional<DonorTable> loadDonorTable(const std::string& path);

// Rewrites the file from the table without losing what other programs
// wrote since the load: under the file's exclusive lock (the lock a door
// takes to append) the records appended since are read and added to the
// table, then the whole table goes to a temporary file in the same
// directory (mode 0600), is flushed and renamed over the donor file. A
// crash at any moment leaves the old file or the new one, whole.
// currentRecord is kept.
void saveDonorTable(DonorTable& table, const std::string& path);

}  // namespace alms
