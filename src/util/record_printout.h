#pragma once
// One record on the printer: a labelled block under a short heading.
#include <string>
#include <string_view>

#include "donorfile/donor_record.h"
#include "platform/clock.h"
#include "platform/environment.h"

namespace alms {

// The 24 CR LF lines of the printout; every value starts in column 24.
// No form feed follows, so several printouts can share a sheet.
std::string recordPrintout(const DonorRecord& record, const LocalTime& today);
// Prints it on the port (LPT1 when the name is no known port).
void printRecord(const DonorRecord& record, const Clock& clock, std::string_view port,
                 const Environment& env);

}  // namespace alms
