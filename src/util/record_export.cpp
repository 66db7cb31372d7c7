/*
 * Builds the plain-text block for one record and appends it to DONOR.TXT. exportBlock produces the
 * bytes alone, so it can be used without touching the disk. appendExportBlock resolves the file
 * name in the current directory and appends that block.
 */
#include "util/record_export.h"

#include "donorfile/donor_codec.h"
#include "platform/dos_path.h"
#include "platform/files.h"

namespace alms {

namespace {
// Location number handed to appendToFile. A Failure's location is what run_utility writes to
// LINTEL.ERR.
constexpr int kExportLocation = 410;
}

std::string exportBlock(const DonorRecord& r) {
  // Each label is right-aligned so that its colon and a space end at column 21. The card type is
  // stored as a code and is spelled out by decodeCardType. Amounts are stored as whole dollars;
  // for example, "25" is written as "$25.00".
  const std::string lines[] = {
      std::string(44, '*'),
      "               Date: " + r.date,
      "               Name: " + r.firstName + " " + r.lastName,
      "             Street: " + r.address,
      "         City/State: " + r.city + ", " + " " + r.state + " " + r.zip,
      "        Telephone #: " + r.phone,
      "          Card Type: " + decodeCardType(r.cardType),
      "             Card #: " + r.cardNumber,
      "           Exp Date: " + r.cardExpiry,
      "Name on Credit Card: " + r.cardHolder,
      "     Pledged Amount: $" + r.amountPledged + ".00",
      "       BBS Exp Date: " + r.bbsExpiry,
      "    Received Amount: $" + r.amountReceived + ".00",
      "               Memo: " + r.memo,
  };
  std::string out;
  // Every line, the last one included, ends in CR LF, so each appended block begins on a fresh
  // line.
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

void appendExportBlock(const DonorRecord& record, const Environment& env) {
  appendToFile(resolveDosPath("DONOR.TXT", env), exportBlock(record), 0600, kExportLocation);
}

}  // namespace alms
