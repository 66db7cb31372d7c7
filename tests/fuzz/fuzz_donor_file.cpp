// Arbitrary bytes as the donor file, as the sysop utility reads it. Only the
// door's own Failure may come out. What was read, written back and read
// again must be the same records: the utility rewrites the file that way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/item_reader.h"
#include "donorfile/donor_codec.h"
#include "donorfile/donor_record.h"
#include "platform/failure.h"

namespace {

using namespace alms;

// A field cannot carry a double quote: a hand-edited unquoted field that
// holds one comes back cut at it. Nothing else may change.
std::string carried(const std::string& field) { return field.substr(0, field.find('"')); }

DonorRecord carried(DonorRecord r) {
  for (std::string* f :
       {&r.mark, &r.time, &r.date, &r.firstName, &r.lastName, &r.address, &r.city, &r.state, &r.zip,
        &r.phone, &r.cardType, &r.cardExpiry, &r.cardNumber, &r.amountPledged, &r.bbsExpiry,
        &r.amountReceived, &r.memo, &r.cardHolder}) {
    *f = carried(*f);
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);

  std::vector<DonorRecord> records;
  try {
    records = readDonorFile(in);
  } catch (const Failure&) {
  }

  // The previous layout's records from the same bytes.
  try {
    ItemReader v1(in);
    do {
      (void)readVersion1Record(v1);
    } while (!v1.atEnd());
  } catch (const Failure&) {
  }

  if (records.empty()) return 0;
  std::string written;
  for (const DonorRecord& r : records) writeDonorRecord(written, r);
  std::vector<DonorRecord> again;
  try {
    again = readDonorFile(written);
  } catch (const Failure&) {
    std::abort();  // the door's own output must always read back
  }
  if (again.size() != records.size()) std::abort();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (again[i] != carried(records[i])) std::abort();
  }

  // Each record alone, as the door appends it.
  for (const DonorRecord& r : records) {
    const std::string one = donorRecordBytes(r);
    try {
      const std::vector<DonorRecord> back = readDonorFile(one);
      if (back.size() != 1 || back[0] != carried(r)) std::abort();
    } catch (const Failure&) {
      std::abort();
    }
  }
  (void)amountValue(records.front().amountPledged);
  (void)paymentKind(records.front().cardNumber);
  (void)decodeCardType(records.front().cardType);
  return 0;
}
