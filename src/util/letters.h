#pragma once
// Letters and envelopes for the record on the browser screen, one copy per
// key press, each ending with a form feed. The letter's body comes from the
// same templates as the door's letter: ALMSG.LET for checks, CREDIT.LET
// for cards.
#include <string>
#include <string_view>

#include "donorfile/donor_record.h"
#include "util/utility_config.h"
#include "util/utility_context.h"

namespace alms {

// The bytes of one letter dated today: the head written from the stored
// record (its own pledge date, the card's display name), the template's
// lines unchanged, a form feed. Every line ends in CR LF.
std::string utilityLetter(const DonorRecord& record, std::string_view bbsName,
                          std::string_view today, std::string_view templateBytes);
// The bytes of one envelope: the BBS's return address from column 1, the
// donor's address from column 39, a form feed.
std::string envelope(const DonorRecord& record, const UtilityConfig& config);

// Reads the record's template (missing: Failure 53 naming it) and prints
// one letter; a printer that is not ready throws Failure.
void printLetter(const DonorRecord& record, const UtilityContext& context);
void printEnvelope(const DonorRecord& record, const UtilityContext& context);

}  // namespace alms
