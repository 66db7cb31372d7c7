/*
 * Formats one record as the text of a printer page section. The section is four blank lines, the
 * heading with today's date, the labelled fields in two groups separated by a blank line, and two
 * trailing blank lines. Printing itself is left to printRecord, which passes these bytes to
 * printOnUtilityPrinter.
 */
#include "util/record_printout.h"

#include "donorfile/donor_codec.h"

namespace alms {

std::string recordPrintout(const DonorRecord& r, const LocalTime& today) {
  // Today's date comes from the caller's clock, not from the record. The record's own pledge date
  // appears on the "Date:" line.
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
  // Every line ends in CR LF, including the blank ones, so the output is 24 lines with no form
  // feed.
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace alms
