/*
 * Turns donor records into CSV text: a header row of column names, then one row per record. Each
 * row is built by walking kColumns, whose member pointers pick each record field. The amount flag
 * sends the two amount columns through amountCents and plainAmount instead of csvField.
 * writeDonorCsv hands the finished text to atomicRewrite.
 */
#include "util/donor_csv.h"

#include <array>
#include <cstdint>

#include "common/money_format.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "util/financial_report.h"

namespace alms {

namespace {

constexpr int kCsvLocation = 440;

// field is a pointer to a string member of DonorRecord, read from a record as record.*field.
struct CsvColumn {
  std::string_view name;
  std::string DonorRecord::*field;
  bool amount;
};

// The record mark is the file's separator, not data: it is left out.
constexpr std::array<CsvColumn, 17> kColumns = {{
    {"time", &DonorRecord::time, false},
    {"date", &DonorRecord::date, false},
    {"firstName", &DonorRecord::firstName, false},
    {"lastName", &DonorRecord::lastName, false},
    {"address", &DonorRecord::address, false},
    {"city", &DonorRecord::city, false},
    {"state", &DonorRecord::state, false},
    {"zip", &DonorRecord::zip, false},
    {"phone", &DonorRecord::phone, false},
    {"cardType", &DonorRecord::cardType, false},
    {"cardExpiry", &DonorRecord::cardExpiry, false},
    {"cardNumber", &DonorRecord::cardNumber, false},
    {"amountPledged", &DonorRecord::amountPledged, true},
    {"bbsExpiry", &DonorRecord::bbsExpiry, false},
    {"amountReceived", &DonorRecord::amountReceived, true},
    {"memo", &DonorRecord::memo, false},
    {"cardHolder", &DonorRecord::cardHolder, false},
}};

// "1234.50", "-3.00": no thousands commas, which CSV would take for a separator.
std::string plainAmount(int64_t cents) {
  const bool negative = cents < 0;
  const uint64_t magnitude =
      negative ? 0ULL - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  const uint64_t fraction = magnitude % 100;
  return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." +
         (fraction < 10 ? "0" : "") + std::to_string(fraction);
}

}  // namespace

std::string csvField(std::string_view text) {
  std::string field = cp437ToUtf8(text);
  // Callers type these fields; a spreadsheet must not run what they typed.
  const bool formula =
      !field.empty() && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos;
  // The apostrophe goes in first, so it ends up inside the quotes; a formula-like field is always
  // quoted.
  if (formula) field.insert(0, 1, '\'');
  // A field with no comma, quote, CR or LF and no formula mark goes out as it is.
  if (!formula && field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    // Each quote inside is doubled, so a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string donorCsv(const std::vector<DonorRecord>& records) {
  std::string out;
  // The reservation is only a size estimate for the whole output.
  out.reserve(200 + records.size() * 200);
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    if (i > 0) out += ',';
    out += kColumns[i].name;
  }
  out += "\r\n";
  for (const DonorRecord& record : records) {
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
      if (i > 0) out += ',';
      const std::string& text = record.*kColumns[i].field;
      out += kColumns[i].amount ? plainAmount(amountCents(text)) : csvField(text);
    }
    out += "\r\n";
  }
  return out;
}

void writeDonorCsv(const std::string& path, const std::vector<DonorRecord>& records) {
  atomicRewrite(path, donorCsv(records), 0600, kCsvLocation);
}

}  // namespace alms
