#pragma once
// The record browser: almsedit's one interactive screen. Pages through the
// donor table and starts the actions for the record on screen.
#include "util/donor_table.h"
#include "util/utility_context.h"
#include "util/utility_screen.h"

namespace alms {

// What a key does on the browser screen.
enum class BrowserAction {
  next,
  previous,
  first,
  last,
  quit,
  edit,
  letter,
  envelope,
  textToDisk,
  recordToPrinter,
  reportToPrinter,
  reportToScreen,
  none,
};
// Letters count in either case; PgDn and Down, PgUp and Up, Esc and Q are pairs.
BrowserAction browserAction(uint16_t key);

// Shows the current record and serves keys until Esc or Q, then saves the
// table and ends the program (quitUtility). Every edit is saved at once.
[[noreturn]] void browseRecords(UtilityScreen& screen, DonorTable& table,
                                const UtilityContext& context);

// Saves the table and ends the program (ProgramExit).
[[noreturn]] void quitUtility(DonorTable& table, const UtilityContext& context);

}  // namespace alms
