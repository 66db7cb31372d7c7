/*
 * Tests the donor record codec: each field is written as one quoted line ending in CR LF, and a
 * record is eighteen such lines starting with the record mark. Reading goes through ItemReader, so
 * its quote and comma rules decide what comes back. Tables cover one field between neighbours,
 * whole files with other line ends, blank lines and Ctrl-Z, files that end inside a record, and
 * the shorter first-layout record. They also cover the card-name, payment-kind and amount helpers,
 * and storableAnswer as the way to keep a typed quote from splitting a field.
 */
#include "donorfile/donor_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"

namespace alms {
namespace {

// Fields follow record order, starting with kRecordMark. The address holds a comma to show that
// quoting keeps it in one field.
DonorRecord sampleRecord() {
  return {kRecordMark,  "09:15:02",
          "12-10-1994", "JOHN",
          "CALLER",     "12 ELM ST, APT 4",
          "DOVER",      "NH",
          "03820",      "603-555-0100",
          "V",          "12/96",
          "4111-1111",  "25",
          "00/00",      "0",
          "?",          "JOHN CALLER"};
}

std::string encoded(const DonorRecord& r) {
  std::string out;
  writeDonorRecord(out, r);
  return out;
}

TEST(DonorCodec, FieldIsOneQuotedLine) {
  std::string out;
  writeDonorField(out, "12 ELM ST, APT 4");
  writeDonorField(out, "");
  EXPECT_EQ(out, "\"12 ELM ST, APT 4\"\r\n\"\"\r\n");
}

TEST(DonorCodec, RecordIsEighteenLinesInFileOrder) {
  const std::string bytes = encoded(sampleRecord());
  // The mark line is 40 asterisks in quotes plus CR LF, 44 bytes. The time "09:15:02" quoted with
  // its line end takes the next 12.
  EXPECT_EQ(bytes.substr(0, 44), "\"****************************************\"\r\n");
  EXPECT_EQ(bytes.substr(44, 12), "\"09:15:02\"\r\n");
  std::size_t lines = 0;
  // No field here holds CR or LF, so each CR LF pair found ends exactly one field line.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) lines += bytes.compare(i, 2, "\r\n") == 0;
  EXPECT_EQ(lines, 18u);
  EXPECT_TRUE(bytes.ends_with("\"JOHN CALLER\"\r\n"));
}

TEST(DonorCodec, RecordRoundTrips) {
  // Reading the bytes back gives an equal record and uses up all of the input.
  ItemReader in(encoded(sampleRecord()));
  EXPECT_EQ(readDonorRecord(in), sampleRecord());
  EXPECT_TRUE(in.atEnd());
}

// One field's text written between two neighbours, read back.
struct FieldCase {
  const char* name;
  std::string written;
  std::string readBack;
};

// A double quote inside a field closes it early and the rest of that line is dropped, so "6\"
// RULER" reads back as "6". The reader then moves to the line end, so "AFTER" still reads
// correctly. Blanks inside quotes and bytes above 127 come back unchanged.
TEST(DonorCodec, FieldRoundTripTable) {
  const std::vector<FieldCase> cases = {
      {"comma inside", "PORTSMOUTH, NH", "PORTSMOUTH, NH"},
      {"empty", "", ""},
      {"blanks kept inside quotes", "  A  B  ", "  A  B  "},
      {"double quote ends the field", "6\" RULER", "6"},
      {"quote then comma-free rest", "SAY \"HI\" NOW", "SAY "},
      {"high bytes", "\xC9\xCD\xBB", "\xC9\xCD\xBB"},
  };
  for (const FieldCase& c : cases) {
    std::string bytes;
    writeDonorField(bytes, "BEFORE");
    writeDonorField(bytes, c.written);
    writeDonorField(bytes, "AFTER");
    ItemReader in(bytes);
    EXPECT_EQ(readDonorField(in), "BEFORE") << c.name;
    EXPECT_EQ(readDonorField(in), c.readBack) << c.name;
    EXPECT_EQ(readDonorField(in), "AFTER") << c.name << ": later fields out of step";
    EXPECT_TRUE(in.atEnd()) << c.name;
  }
}

TEST(DonorCodec, QuoteInAFieldLeavesTheRestOfTheRecordInStep) {
  DonorRecord r = sampleRecord();
  // Only the address is cut at its first inner quote; once it is put back, every other field
  // compares equal.
  r.address = "THE \"OLD\" MILL";
  ItemReader in(encoded(r));
  DonorRecord back = readDonorRecord(in);
  EXPECT_EQ(back.address, "THE ");
  back.address = r.address;
  EXPECT_EQ(back, r);
}

// Whole files that hand edits or other systems produce.
struct FileCase {
  const char* name;
  std::string bytes;
  std::size_t records;
};

TEST(DonorCodec, WholeFileTable) {
  const std::string one = encoded(sampleRecord());
  // Each replacement moves the search past the inserted text, so a replacement that contains the
  // searched text is not scanned again.
  auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) {
      s.replace(at, from.size(), to);
    }
    return s;
  };
  // Blank lines between or after records and anything after Ctrl-Z are ignored. CR-only and
  // LF-only line ends read the same as CR LF.
  const std::vector<FileCase> cases = {
      {"one record", one, 1},
      {"two records", one + one, 2},
      {"blank line between records", one + "\r\n" + one, 2},
      {"blank lines after the last record", one + "\r\n \r\n", 1},
      {"Ctrl-Z after the last record", one + "\x1a", 1},
      {"Ctrl-Z then rubbish", one + "\x1a\"JUNK\"\r\n", 1},
      {"CR-only line ends", replaceAll(one + one, "\r\n", "\r"), 2},
      {"LF-only line ends", replaceAll(one + one, "\r\n", "\n"), 2},
  };
  for (const FileCase& c : cases) {
    const std::vector<DonorRecord> records = readDonorFile(c.bytes);
    ASSERT_EQ(records.size(), c.records) << c.name;
    for (const DonorRecord& r : records) EXPECT_EQ(r, sampleRecord()) << c.name;
  }
}

TEST(DonorCodec, FileEndingInsideARecordIsInputPastEnd) {
  const std::string one = encoded(sampleRecord());
  // Empty data, one record followed by the first 100 bytes of another, and a lone Ctrl-Z each
  // leave a record unfinished. Each must throw Failure with error::inputPastEnd rather than return
  // a partial list.
  for (const std::string& bytes : {std::string(), one + one.substr(0, 100), std::string("\x1a")}) {
    try {
      readDonorFile(bytes);
      ADD_FAILURE() << "no failure for " << bytes.size() << " bytes";
    } catch (const Failure& f) {
      EXPECT_EQ(f.errorNumber(), error::inputPastEnd);
    }
  }
}

TEST(DonorCodec, Version1RecordLeavesTheNewFieldsEmpty) {
  const DonorRecord full = sampleRecord();
  const std::string current = encoded(full);
  // The previous layout is the first 14 lines of today's.
  std::size_t cut = 0;
  // Each pass moves cut past the next CR LF, so cut ends as the byte length of the first
  // kVersion1Fields lines. Two copies check that readVersion1Record stops exactly at its record's
  // end.
  for (int i = 0; i < kVersion1Fields; ++i) cut = current.find("\r\n", cut) + 2;
  ItemReader in(current.substr(0, cut) + current.substr(0, cut));
  for (int copy = 0; copy < 2; ++copy) {
    DonorRecord expected = full;
    // The four fields that the first layout lacks come back empty.
    expected.bbsExpiry = expected.amountReceived = expected.memo = expected.cardHolder = "";
    EXPECT_EQ(readVersion1Record(in), expected);
  }
  EXPECT_TRUE(in.atEnd());
}

TEST(DonorCodec, CardTypeTable) {
  // Only the exact single upper-case letters V, M, A and D name a card. Lower case, longer text, a
  // trailing blank, an empty code or another letter all give "Cash".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"V", "Visa Card"},     {"M", "MasterCard"}, {"A", "American Express"},
      {"D", "Discover Card"}, {"v", "Cash"},       {"VISA", "Cash"},
      {"", "Cash"},           {"V ", "Cash"},      {"X", "Cash"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(decodeCardType(code), name) << code;
}

TEST(DonorCodec, PaymentKindTable) {
  // The cases sort as bytes against "0": text below it (empty, a leading blank or minus) is cash,
  // exactly "0" is neither, and anything above it, "01" and high bytes included, is a card.
  const std::vector<std::pair<std::string, PaymentKind>> cases = {
      {"", PaymentKind::cash},     {"-12", PaymentKind::cash},  {" 1", PaymentKind::cash},
      {"0", PaymentKind::neither}, {"01", PaymentKind::card},   {"A", PaymentKind::card},
      {"9", PaymentKind::card},    {"\xB3", PaymentKind::card},
  };
  for (const auto& [number, kind] : cases) EXPECT_EQ(paymentKind(number), kind) << number;
}

TEST(DonorCodec, AmountValueTable) {
  // The leading number is read as a float, so "12abc" gives 12, "1,000" stops at the comma giving
  // 1, and text with no leading number gives 0.
  const std::vector<std::pair<std::string, float>> cases = {
      {"0", 0.0f},  {"25", 25.0f},   {"12abc", 12.0f}, {"", 0.0f},    {"1,000", 1.0f},
      {" 7", 7.0f}, {"1e2", 100.0f}, {"abc", 0.0f},    {"-5", -5.0f}, {"2.50", 2.5f},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(amountValue(text), value) << text;
}

// Why answers are made storable: a raw quote with a comma after it on the
// same line ends the field at the comma, and the rest becomes the next field.
TEST(DonorCodec, RawQuoteFollowedByCommaShiftsLaterFields) {
  std::string bytes;
  writeDonorField(bytes, "O\"BRIEN, JR");
  writeDonorField(bytes, "NEXT");
  ItemReader in(bytes);
  // The first field reads as "O", and the text from the inner quote to the comma is dropped. The
  // rest of the line, closing quote included, becomes the next field, so "NEXT" has moved one
  // field later.
  EXPECT_EQ(readDonorField(in), "O");
  EXPECT_EQ(readDonorField(in), "JR\"");
}

TEST(DonorCodec, StorableAnswerTurnsQuotesIntoApostrophes) {
  // Every double quote becomes an apostrophe, so nothing inside the written field can close it
  // early and the comma stays inside it.
  EXPECT_EQ(storableAnswer("6\" RULER \"X\""), "6' RULER 'X'");
  EXPECT_EQ(storableAnswer(""), "");
  ItemReader in([] {
    std::string out;
    writeDonorField(out, storableAnswer("O\"BRIEN, JR"));
    return out;
  }());
  EXPECT_EQ(readDonorField(in), "O'BRIEN, JR");
}

}  // namespace
}  // namespace alms
