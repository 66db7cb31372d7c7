/*
 * Builds and prints the thank-you letter. headLines writes the date, address and pledge head from
 * the donor record. thankYouLetter splits the head and each template line into CR LF printer lines
 * of at most 80 bytes and adds a form feed. printThankYouLetter picks the template by payment
 * kind, reads it, dates the letter and sends the bytes to the printer port, passing the letter
 * step's location code to each file and printer call.
 */
#include "door/letter.h"

#include <initializer_list>
#include <vector>

#include "common/item_reader.h"
#include "donorfile/donor_codec.h"
#include "platform/dos_path.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace alms {

namespace {

// Location code of the letter step for the error report.
constexpr int kLetterLocation = 32;

// Appends one logical line as printer lines of at most 80 bytes each.
void printLine(std::string& out, std::string_view line) {
  // A do-while, so an empty line still gives one CR LF; a 170-byte line becomes pieces of 80, 80
  // and 10 bytes.
  do {
    const std::string_view piece = line.substr(0, kPrinterColumns);
    out += piece;
    out += "\r\n";
    line.remove_prefix(piece.size());
  } while (!line.empty());
}

std::string concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

std::vector<std::string> headLines(const DonorRecord& r, std::string_view cardName,
                                   std::string_view bbsName, std::string_view date) {
  // Seven empty lines come first, then the date, then three more empty lines before the address.
  std::vector<std::string> lines(7);
  lines.push_back(concat({"  ", date}));
  lines.insert(lines.end(), 3, std::string());
  lines.push_back(concat({"  ", r.firstName, " ", r.lastName}));
  lines.push_back(concat({"  ", r.address}));
  lines.push_back(concat({"  ", r.city, ", ", r.state, " ", r.zip}));
  lines.emplace_back();
  lines.push_back(concat({"  DEAR ", r.firstName, ","}));
  lines.emplace_back();
  lines.push_back(concat({"  Thank you for supporting ", bbsName, "!"}));
  lines.emplace_back();
  // The amount goes in as typed with ".00" added: "25" gives "$25.00".
  lines.push_back(concat(
      {"  On ", date, " you pledged to contribute $", r.amountPledged, ".00 to ", bbsName, "."}));
  // The card wording is chosen by the same paymentKind test as letterTemplateName, so the head and
  // the template body follow the same payment kind.
  if (paymentKind(r.cardNumber) == PaymentKind::card) {
    lines.push_back(concat({"  Your method of payment is with ", cardName, " # ", r.cardNumber}));
    lines.push_back(
        concat({"  with an expiration date of ", r.cardExpiry, ". The name on your credit card "}));
    lines.push_back(concat({"  is ", r.cardHolder, "."}));
  } else {
    lines.emplace_back("  Your method of payment will be with a personal check or money order.");
  }
  return lines;
}

}  // namespace

std::string_view letterTemplateName(const DonorRecord& record) {
  return paymentKind(record.cardNumber) == PaymentKind::card ? kCardLetterTemplate
                                                             : kCheckLetterTemplate;
}

std::string thankYouLetter(const DonorRecord& record, std::string_view cardName,
                           std::string_view bbsName, std::string_view date,
                           std::string_view templateBytes) {
  std::string out;
  for (const std::string& line : headLines(record, cardName, bbsName, date)) printLine(out, line);
  // Template lines may end in CR LF, a lone LF or a lone CR; a last line
  // without a line end still counts, and a Ctrl-Z ends the text.
  ItemReader body{std::string(templateBytes)};
  while (!body.atEnd()) printLine(out, body.readLine());
  // A form feed ejects the page after the body.
  out += "\f\r\n";
  return out;
}

void printThankYouLetter(const DonorRecord& record, std::string_view cardName,
                         std::string_view bbsName, std::string_view printerPortName,
                         const Clock& clock, const Environment& env, WaitWatch* watch) {
  const std::string templatePath = resolveDosPath(letterTemplateName(record), env);
  // Checked before reading, so a missing template is reported as file-not-found with its resolved
  // path.
  if (!fileExists(templatePath)) {
    throw Failure(error::fileNotFound, kLetterLocation, templatePath);
  }
  const std::string templateBytes = readWholeFile(templatePath, kLetterLocation);
  // The letter is dated by the clock when it is printed.
  const std::string letter =
      thankYouLetter(record, cardName, bbsName, dateText(clock.now()), templateBytes);
  printBytes(printerPortName, letter, env, kLetterLocation, watch);
}

}  // namespace alms
