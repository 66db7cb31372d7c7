#pragma once
// Every pledge as CSV (RFC 4180) for the sysop's spreadsheet: a header row
// of field names, one row per record in file order, CR LF line ends, text
// in UTF-8, the two amounts as plain numbers.
#include <string>
#include <string_view>
#include <vector>

#include "donorfile/donor_record.h"

namespace alms {

// One field as CSV: quoted (with doubled quotes) when it holds a comma, a
// quote or a line end; a leading = + - @ is kept from being taken for a formula.
std::string csvField(std::string_view text);
std::string donorCsv(const std::vector<DonorRecord>& records);
// Writes the CSV file whole (mode 0600: it holds card numbers), replacing
// any file of that name only once the new one is complete.
void writeDonorCsv(const std::string& path, const std::vector<DonorRecord>& records);

}  // namespace alms
