/*
 * Converts a donor file from the old layout to the current one. It splits the file into fields and
 * decides whether they form whole old-layout records. Only then does it build current-layout
 * bytes, one record at a time, with the same four fixed values added to each. convertVersion1 does
 * the deciding and building in memory. convertDonorFile adds the file read, the backup and the
 * replacement, and conversionProblem turns any other outcome into a message.
 */
#include "util/converter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "donorfile/donor_codec.h"
#include "donorfile/donor_record.h"
#include "platform/dos_path.h"
#include "platform/files.h"

namespace alms {

namespace {

constexpr int kReadLocation = 501;
constexpr int kBackupLocation = 502;
constexpr int kReplaceLocation = 503;

// A mark is one or more asterisks and nothing else, so an empty field never counts as one.
bool isRecordMark(const std::string& field) {
  return !field.empty() && std::all_of(field.begin(), field.end(), [](char c) { return c == '*'; });
}

// Record marks at every `stride`-th field, the first included.
bool marksEvery(const std::vector<std::string>& fields, std::size_t stride) {
  // With stride 18 and 36 fields, only fields 0 and 18 are checked; an empty vector passes.
  for (std::size_t i = 0; i < fields.size(); i += stride) {
    if (!isRecordMark(fields[i])) return false;
  }
  return true;
}

DonorRecord version1Record(const std::vector<std::string>& fields, std::size_t first) {
  // The caller only passes a start that is a multiple of kVersion1Fields within a size that is
  // also a multiple of it, so indexes up to first+13 stay in range.
  const auto f = [&](std::size_t i) { return fields[first + i]; };
  DonorRecord r;
  r.mark = f(0);
  r.time = f(1);
  r.date = f(2);
  r.firstName = f(3);
  r.lastName = f(4);
  r.address = f(5);
  r.city = f(6);
  r.state = f(7);
  r.zip = f(8);
  r.phone = f(9);
  r.cardType = f(10);
  r.cardExpiry = f(11);
  r.cardNumber = f(12);
  r.amountPledged = f(13);
  r.bbsExpiry = kConvertedBbsExpiry;
  r.amountReceived = kConvertedReceived;
  r.memo = kConvertedMemo;
  r.cardHolder = kConvertedCardHolder;
  return r;
}

}  // namespace

Conversion convertVersion1(std::string bytes) {
  const std::vector<std::string> fields = readDonorFields(std::move(bytes));
  Conversion c;
  // No fields at all keeps the default outcome, empty, with a count of 0.
  if (fields.empty()) return c;
  // A file of the current layout has its marks every 18 fields; read as the
  // old layout it would be cut into scrambled records.
  // An old file cut short can hold as many fields as whole new records, so
  // it is the marks that tell the layouts apart.
  if (fields.size() % kDonorFields == 0 && marksEvery(fields, kDonorFields) &&
      !marksEvery(fields, kVersion1Fields)) {
    // Example: 36 fields with marks at fields 0 and 18 but not at field 14 are taken as 2 records
    // already in the current layout.
    c.outcome = Conversion::Outcome::currentLayout;
    c.recordCount = fields.size() / kDonorFields;
    return c;
  }
  if (fields.size() % kVersion1Fields != 0) {
    // Example: 30 fields hold 30/14 = 2 whole records, so record 3 is the one cut short, after 30
    // % 14 = 2 of its fields.
    c.outcome = Conversion::Outcome::cutShort;
    c.recordCount = fields.size() / kVersion1Fields + 1;
    c.fieldsRead = fields.size() % kVersion1Fields;
    return c;
  }
  c.outcome = Conversion::Outcome::converted;
  c.recordCount = fields.size() / kVersion1Fields;
  // The reservation is only an estimate of the output size; the string grows past it if needed.
  c.bytes.reserve(fields.size() * 24 + c.recordCount * 40);
  for (std::size_t first = 0; first < fields.size(); first += kVersion1Fields) {
    writeDonorRecord(c.bytes, version1Record(fields, first));
  }
  return c;
}

std::string conversionProblem(const Conversion& c) {
  switch (c.outcome) {
    case Conversion::Outcome::converted:
      return {};
    case Conversion::Outcome::missing:
      return "DONOR.DAT not found in this directory: nothing to convert";
    case Conversion::Outcome::empty:
      return "DONOR.DAT holds no records: nothing to convert";
    case Conversion::Outcome::currentLayout:
      return "DONOR.DAT is already in the current layout: nothing converted";
    case Conversion::Outcome::cutShort:
      return "DONOR.DAT ends inside record " + std::to_string(c.recordCount) + " (after field " +
             std::to_string(c.fieldsRead) + " of 14): nothing converted";
  }
  return {};
}

Conversion convertDonorFile(const Environment& env) {
  const std::string donorPath = resolveDosPath("DONOR.DAT", env);
  if (fileSize(donorPath) < 0) {
    Conversion missing;
    missing.outcome = Conversion::Outcome::missing;
    return missing;
  }
  // The bytes are kept unchanged so that the backup is an exact copy of what was read.
  std::string original = readWholeFile(donorPath, kReadLocation);
  Conversion c = convertVersion1(original);
  if (c.outcome != Conversion::Outcome::converted) return c;
  // The backup is written in full before the donor file is touched, and only for a successful
  // conversion.
  atomicRewrite(resolveDosPath("donor.bak", env), original, 0600, kBackupLocation);
  rewriteThrough(donorPath, resolveDosPath("Donor.TMP", env), c.bytes, 0600, kReplaceLocation);
  return c;
}

}  // namespace alms
