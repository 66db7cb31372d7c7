#include "util/record_printout.h"

#include "donorfile/donor_codec.h"
#include "platform/printer.h"

namespace alms {

namespace {
constexpr int kPrintRecordLocation = 420;
}

std::string recordPrintout(const DonorRecord& r, const LocalTime& today) {
  const std::string lines[] = {
      "",
      "",
      "",
      "",
      "            Almsgate",
      "                      " + dateText(today),
      "",
      "",
      "                 Date: " + r.date,
      "                 Name: " + r.firstName + " " + r.lastName,
      "               Street: " + r.address,
      "           City/State: " + r.city + "," + " " + r.state + " " + r.zip,
      "          Telephone #: " + r.phone,
      "",
      "            Card Type: " + decodeCardType(r.cardType),
      "               Card #: " + r.cardNumber,
      "        C.C. Exp Date: " + r.cardExpiry,
      "  Name on Credit Card: " + r.cardHolder,
      "       Pledged Amount: $" + r.amountPledged + ".00",
      "         BBS Exp Date: " + r.bbsExpiry,
      "      Received Amount: $" + r.amountReceived + ".00",
      "                 Memo: " + r.memo,
      "",
      "",
  };
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

void printRecord(const DonorRecord& record, const Clock& clock, std::string_view port,
                 const Environment& env) {
  printBytes(port, recordPrintout(record, clock.now()), env, kPrintRecordLocation);
}

}  // namespace alms
