/*
 * Builds the printer text for one donor record's letter and envelope, and sends it to the utility
 * printer. The letter chooses its template file by payment kind. It writes its own heading from
 * today's date and the record, then copies the template's lines below it. The envelope takes the
 * return address from the configuration. Both texts end in a form feed, so the next print starts a
 * new page.
 */
#include "util/letters.h"

#include <initializer_list>

#include "common/item_reader.h"
#include "donorfile/donor_codec.h"
#include "platform/dos_path.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace alms {

namespace {

constexpr int kLetterLocation = 4;
constexpr int kEnvelopeLocation = 5;
constexpr std::string_view kCheckTemplate = "ALMSG.LET";
constexpr std::string_view kCardTemplate = "CREDIT.LET";
constexpr std::string_view kFormFeed = "\f\r\n";

// The parts are joined with nothing between them, and the line is closed with CR LF.
void line(std::string& out, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) out += part;
  out += "\r\n";
}

void emptyLines(std::string& out, int count) {
  for (int i = 0; i < count; ++i) out += "\r\n";
}

// Only the card payment kind counts; cash and neither both get the check letter and its wording.
bool cardLetter(const DonorRecord& record) {
  return paymentKind(record.cardNumber) == PaymentKind::card;
}

std::string_view templateFor(const DonorRecord& record) {
  return cardLetter(record) ? kCardTemplate : kCheckTemplate;
}

}  // namespace

std::string utilityLetter(const DonorRecord& r, std::string_view bbsName, std::string_view today,
                          std::string_view templateBytes) {
  std::string out;
  emptyLines(out, 6);
  line(out, {"  ", today});
  emptyLines(out, 3);
  line(out, {"  ", r.firstName, " ", r.lastName});
  line(out, {"  ", r.address});
  line(out, {"  ", r.city, " ", r.state, " ", r.zip});
  emptyLines(out, 1);
  line(out, {"  DEAR ", r.firstName, ","});
  emptyLines(out, 1);
  line(out,
       {"  On ", r.date, " you pledged to contribute $", r.amountPledged, ".00 to ", bbsName, "."});
  if (cardLetter(r)) {
    line(out,
         {"  Your method of payment is with ", decodeCardType(r.cardType), " # ", r.cardNumber});
    line(out, {"  with an expiration date of ", r.cardExpiry, ". The name on your credit card is"});
    line(out, {"  ", r.cardHolder, "."});
  } else {
    line(out, {"  Your method of payment will be with a personal check or money order."});
  }
  // Template lines may end in CR LF, a lone LF or a lone CR; a last line
  // without a line end still counts, and a Ctrl-Z ends the text.
  ItemReader body{std::string(templateBytes)};
  while (!body.atEnd()) line(out, {body.readLine()});
  out += kFormFeed;
  return out;
}

std::string envelope(const DonorRecord& r, const UtilityConfig& c) {
  // The recipient's lines are indented by 38 blanks, below the return address and seven empty
  // lines.
  const std::string indent(38, ' ');
  std::string out;
  line(out, {c.sysopFirstName, " ", c.sysopLastName});
  line(out, {c.bbsName});
  line(out, {c.returnAddress1});
  line(out, {c.returnAddress2});
  emptyLines(out, 7);
  line(out, {indent, r.firstName, " ", r.lastName});
  line(out, {indent, r.address});
  line(out, {indent, r.city, " ", r.state, " ", r.zip});
  out += kFormFeed;
  return out;
}

void printLetter(const DonorRecord& record, const UtilityContext& context) {
  const std::string name(templateFor(record));
  const std::string path = resolveDosPath(name, context.env);
  // The check comes before the read so that a missing file gives a failure naming the template
  // that is needed.
  if (!fileExists(path)) {
    throw Failure(error::fileNotFound, kLetterLocation,
                  "the letter template " + name + " is missing");
  }
  const std::string bytes = readWholeFile(path, kLetterLocation);
  // Today's date comes from the context's clock, formatted by dateText.
  printOnUtilityPrinter(
      context, utilityLetter(record, context.config.bbsName, dateText(context.clock.now()), bytes),
      kLetterLocation);
}

void printEnvelope(const DonorRecord& record, const UtilityContext& context) {
  printOnUtilityPrinter(context, envelope(record, context.config), kEnvelopeLocation);
}

}  // namespace alms
