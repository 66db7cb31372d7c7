#include "util/donor_table.h"

#include <utility>

#include "donorfile/donor_codec.h"
#include "platform/dos_path.h"
#include "platform/failure.h"

namespace alms {

namespace {

constexpr int kLoadLocation = 2;
constexpr int kSaveLocation = 3;

// A donor file's records, a file that ends inside a record named in the failure.
std::vector<DonorRecord> parseRecords(std::string bytes, const std::string& path,
                                      std::size_t recordsBefore) {
  try {
    return readDonorFile(std::move(bytes));
  } catch (const Failure& f) {
    if (f.errorNumber() != error::inputPastEnd) throw;
    // The detail counts records from the start of the bytes read.
    std::string where = f.detail();
    const std::string prefix = "record ";
    if (where.starts_with(prefix)) {
      const std::size_t comma = where.find(',');
      const long n = std::stol(where.substr(prefix.size(), comma - prefix.size()));
      where = prefix + std::to_string(n + static_cast<long>(recordsBefore)) + where.substr(comma);
    }
    throw Failure(error::inputPastEnd, kLoadLocation,
                  path + " ends inside a record (" + where + ")");
  }
}

}  // namespace

std::string donorFilePath(const Environment& env) { return resolveDosPath(kDonorFileName, env); }

std::optional<DonorTable> loadDonorTable(const std::string& path) {
  // A file that is there but cannot be read is a failure, not "no pledges".
  if (fileSize(path) < 0) return std::nullopt;
  const LockedFile file(path, LockedFile::Lock::shared, kLoadLocation);
  std::string bytes = file.readFrom(0);
  if (holdsNoRecords(bytes)) return std::nullopt;
  DonorTable table;
  table.fileIdentity = file.identity();
  table.fileSize = static_cast<long>(bytes.size());
  table.records = parseRecords(std::move(bytes), path, 0);
  return table;
}

void saveDonorTable(DonorTable& table, const std::string& path) {
  const int current = table.currentRecord;
  // Held until the new file has the name: a door waiting to append then
  // finds the new file and appends there.
  std::optional<LockedFile> lock;
  if (fileSize(path) >= 0) lock.emplace(path, LockedFile::Lock::exclusive, kSaveLocation);

  if (lock) {
    std::string added;
    if (lock->identity() == table.fileIdentity && lock->size() >= table.fileSize) {
      added = lock->readFrom(table.fileSize);
    } else {
      // Another program rewrote the file since: what it holds beyond our
      // records counts as appended.
      std::vector<DonorRecord> all;
      std::string whole = lock->readFrom(0);
      if (!holdsNoRecords(whole)) all = parseRecords(std::move(whole), path, 0);
      for (std::size_t i = table.records.size(); i < all.size(); ++i) {
        table.records.push_back(std::move(all[i]));
      }
    }
    if (!holdsNoRecords(added)) {
      for (DonorRecord& r : parseRecords(std::move(added), path, table.records.size())) {
        table.records.push_back(std::move(r));
      }
    }
  }

  std::string bytes;
  for (const DonorRecord& r : table.records) writeDonorRecord(bytes, r);
  // The new file is the one the next save compares against; doors may
  // append to it from the moment it has the name.
  atomicRewrite(path, bytes, 0600, kSaveLocation);
  table.fileIdentity = fileIdentity(path, kSaveLocation);
  table.fileSize = static_cast<long>(bytes.size());
  table.currentRecord = current;
}

}  // namespace alms
