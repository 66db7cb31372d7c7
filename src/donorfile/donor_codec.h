#pragma once
// The donor file's line encoding: every field is one quoted line, a record
// is 18 such lines (14 in the previous layout), and the reading rules are the
// configuration file's item rules.
#include <string>
#include <string_view>
#include <vector>

#include "common/item_reader.h"
#include "donorfile/donor_record.h"

namespace alms {

// Appends "\"" + text + "\"\r\n"; nothing inside the text is escaped.
void writeDonorField(std::string& out, std::string_view text);
// Appends the 18 fields in file order.
void writeDonorRecord(std::string& out, const DonorRecord& record);
// The 18 lines of one record, ready for a single write.
std::string donorRecordBytes(const DonorRecord& record);

// One field by the item rules; throws Failure(62) when no data remains.
std::string readDonorField(ItemReader& in);
// 18 fields in file order.
DonorRecord readDonorRecord(ItemReader& in);
// A record of the previous layout: fields 1 to 14; the four later fields stay empty.
DonorRecord readVersion1Record(ItemReader& in);
// Every record of a whole file: one record is read before the first test for
// the end, so empty data or data ending inside a record throws Failure(62),
// its detail naming the record and field ("record 3, field 7").
std::vector<DonorRecord> readDonorFile(std::string bytes);
// True when the bytes hold no field at all: only blanks and line ends
// before the end of the data.
bool holdsNoRecords(std::string_view bytes);

// "V", "M", "A", "D" as whole text to the card's display name; anything else "Cash".
std::string decodeCardType(std::string_view cardType);

// The number the text begins with (blanks, sign, digits, fraction, exponent),
// 0 when it begins with none; kept in single precision as the utility does.
float amountValue(std::string_view text);

enum class PaymentKind { card, cash, neither };
// Byte comparison of the card number with "0": greater is a card pledge,
// smaller (the empty text included) cash or check, exactly "0" neither.
PaymentKind paymentKind(std::string_view cardNumber);

// Every field of a whole file, whatever the layout (the converter tells
// the layouts apart by where the record marks stand).
std::vector<std::string> readDonorFields(std::string bytes);

// A typed answer as it may be stored: the file format cannot carry a double
// quote, so each one becomes an apostrophe.
std::string storableAnswer(std::string_view text);

}  // namespace alms
