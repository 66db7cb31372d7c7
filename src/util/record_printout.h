#pragma once
// One record on the printer: a labelled block under a short heading.
#include <string>

#include "donorfile/donor_record.h"
#include "platform/clock.h"

namespace alms {

// The 24 CR LF lines of the printout; every value starts in column 24.
// No form feed follows, so several printouts can share a sheet.
std::string recordPrintout(const DonorRecord& record, const LocalTime& today);

}  // namespace alms
