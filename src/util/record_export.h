#pragma once
// The text export of one record: a labelled block appended to "DONOR.TXT".
#include <string>

#include "donorfile/donor_record.h"
#include "platform/environment.h"

namespace alms {

// The 14 CR LF lines of one record's block; every value starts in column 22.
std::string exportBlock(const DonorRecord& record);
// Appends the block to "DONOR.TXT" in the current directory (found without
// regard to case), creating it with mode 0600: it holds card numbers.
void appendExportBlock(const DonorRecord& record, const Environment& env);

}  // namespace alms
