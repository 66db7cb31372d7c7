#pragma once
// The four fields the sysop owns, edited in place on the record screen:
// amount pledged, BBS expiry date, amount received, memo.
#include "util/donor_table.h"
#include "util/utility_screen.h"

namespace alms {

// The longest line the prompts take: the memo runs from column 13 to the
// screen's edge.
inline constexpr int kLongestEntry = 68;

// Four prompts in a fixed order. A typed line replaces the field only when
// it is long enough (2 characters for the amounts and the expiry date, 1
// for the memo); it is stored as typed. A taken value is shown in place of
// the old one; the caller saves the table afterwards.
void editRecord(UtilityScreen& screen, DonorTable& table);

}  // namespace alms
