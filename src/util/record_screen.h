#pragma once
// The browser's screen: one donor record in full, the menu of actions and
// the paging keys on the bottom row.
#include "util/donor_table.h"
#include "util/utility_screen.h"

namespace alms {

// Brings currentRecord into range (above the last is 1, below 1 is the
// last), then draws the whole screen for it.
void showRecordScreen(UtilityScreen& screen, DonorTable& table);

}  // namespace alms
