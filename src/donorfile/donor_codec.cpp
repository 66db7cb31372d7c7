/*
 * Converts DonorRecord to and from the donor file through the member-pointer table kFieldOrder.
 * Writing puts each field on its own quoted CR LF line. Reading fills the fields in the same order
 * by ItemReader's item rules. readDonorFile and readDonorFields first cut the data at Ctrl-Z and
 * trailing blanks and line ends, so the reader's end test comes true right after the last field.
 * Small helpers name card types, read amounts, classify payment and replace double quotes in typed
 * answers.
 */
#include "donorfile/donor_codec.h"

#include <array>
#include <cstddef>
#include <utility>

#include "common/basic_text.h"
#include "platform/failure.h"

namespace alms {

namespace {

using DonorField = std::string DonorRecord::*;

// File order of the fields; the previous layout is the first 14.
constexpr std::array<DonorField, kDonorFields> kFieldOrder = {
    &DonorRecord::mark,           &DonorRecord::time,          &DonorRecord::date,
    &DonorRecord::firstName,      &DonorRecord::lastName,      &DonorRecord::address,
    &DonorRecord::city,           &DonorRecord::state,         &DonorRecord::zip,
    &DonorRecord::phone,          &DonorRecord::cardType,      &DonorRecord::cardExpiry,
    &DonorRecord::cardNumber,     &DonorRecord::amountPledged, &DonorRecord::bbsExpiry,
    &DonorRecord::amountReceived, &DonorRecord::memo,          &DonorRecord::cardHolder,
};

struct CardTypeName {
  std::string_view code;
  std::string_view name;
};

// Matched as whole exact text, so "v" or "Visa" decode as "Cash".
constexpr std::array<CardTypeName, 4> kCardTypeNames = {{
    {"V", "Visa Card"},
    {"M", "MasterCard"},
    {"A", "American Express"},
    {"D", "Discover Card"},
}};

DonorRecord readFields(ItemReader& in, int count) {
  DonorRecord record;
  // With a count of 14 the last four fields keep their empty default.
  for (int i = 0; i < count; ++i) record.*kFieldOrder[i] = readDonorField(in);
  return record;
}

// The data up to a Ctrl-Z, without the blanks and line ends at its end.
std::size_t endOfData(std::string_view bytes) {
  std::size_t end = bytes.find('\x1a');
  if (end == std::string::npos) end = bytes.size();
  // Example: data ending "\"\r\n\r\n  " followed by Ctrl-Z and more bytes ends just after the last
  // quote.
  while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\r' || bytes[end - 1] == '\n')) {
    --end;
  }
  return end;
}

}  // namespace

void writeDonorField(std::string& out, std::string_view text) {
  out += '"';
  out += text;
  // Text holding a double quote would end the field early when read back, since the quoted item
  // stops at the next quote.
  out += "\"\r\n";
}

void writeDonorRecord(std::string& out, const DonorRecord& record) {
  for (DonorField field : kFieldOrder) writeDonorField(out, record.*field);
}

std::string donorRecordBytes(const DonorRecord& record) {
  std::string out;
  writeDonorRecord(out, record);
  return out;
}

std::string readDonorField(ItemReader& in) { return in.readItem(); }

DonorRecord readDonorRecord(ItemReader& in) { return readFields(in, kDonorFields); }

DonorRecord readVersion1Record(ItemReader& in) { return readFields(in, kVersion1Fields); }

std::vector<DonorRecord> readDonorFile(std::string bytes) {
  // Blank lines after the last record (a hand edit) would be skipped before a
  // field anyway; dropping them lets the end test see the end of the data.
  bytes.resize(endOfData(bytes));
  ItemReader in(std::move(bytes));
  std::vector<DonorRecord> records;
  // The record is read before the first end test, so empty data fails on record 1, field 1.
  do {
    DonorRecord record;
    for (int i = 0; i < kDonorFields; ++i) {
      try {
        record.*kFieldOrder[static_cast<std::size_t>(i)] = readDonorField(in);
      } catch (const Failure& f) {
        // Other failures pass through unchanged. Data ending after six fields of the second record
        // gives "record 2, field 7".
        if (f.errorNumber() != error::inputPastEnd) throw;
        throw Failure(
            error::inputPastEnd, f.location(),
            "record " + std::to_string(records.size() + 1) + ", field " + std::to_string(i + 1));
      }
    }
    records.push_back(std::move(record));
  } while (!in.atEnd());
  return records;
}

// True exactly when the trimmed data is empty, the case in which readDonorFile throws.
bool holdsNoRecords(std::string_view bytes) { return endOfData(bytes) == 0; }

std::string decodeCardType(std::string_view cardType) {
  for (const CardTypeName& entry : kCardTypeNames) {
    if (entry.code == cardType) return std::string(entry.name);
  }
  return "Cash";
}

// Example: "25" gives 25, and "$25" gives 0 because '$' is not a digit.
float amountValue(std::string_view text) { return static_cast<float>(readDecimal(text)); }

std::vector<std::string> readDonorFields(std::string bytes) {
  bytes.resize(endOfData(bytes));
  ItemReader in(std::move(bytes));
  std::vector<std::string> fields;
  while (!in.atEnd()) fields.push_back(readDonorField(in));
  return fields;
}

PaymentKind paymentKind(std::string_view cardNumber) {
  // Examples: "4111" is a card and "" is cash; "00" counts as a card because "0" is its proper
  // prefix; " 4111" counts as cash because a blank sorts below '0'.
  const int order = compareBytes(cardNumber, "0");
  if (order > 0) return PaymentKind::card;
  if (order < 0) return PaymentKind::cash;
  return PaymentKind::neither;
}

std::string storableAnswer(std::string_view text) {
  std::string stored(text);
  for (char& c : stored) {
    if (c == '"') c = '\'';
  }
  return stored;
}

}  // namespace alms
