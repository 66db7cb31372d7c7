/*
 * Runs the utility's record browser: browseRecords reads a key, maps it to an action through
 * browserAction's table, and then moves table.currentRecord or edits, prints or exports the
 * current record. It redraws the record screen only after actions that leave the screen disturbed.
 * An edit is saved at once, the table is saved before the printed report, and quitting saves and
 * then ends the program by throwing ProgramExit from quitUtility.
 */
#include "util/browser.h"

#include <array>

#include "common/basic_text.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "util/letters.h"
#include "util/record_editor.h"
#include "util/record_screen.h"
#include "util/reports.h"

namespace alms {

namespace {

struct KeyAction {
  uint16_t key;
  BrowserAction action;
};

// Searched in order by browserAction, and letters appear here upper case only.
constexpr std::array<KeyAction, 15> kKeys = {{
    {key::pageDown, BrowserAction::next},
    {key::down, BrowserAction::next},
    {key::pageUp, BrowserAction::previous},
    {key::up, BrowserAction::previous},
    {key::home, BrowserAction::first},
    {key::end, BrowserAction::last},
    {key::escape, BrowserAction::quit},
    {'Q', BrowserAction::quit},
    {'E', BrowserAction::edit},
    {'L', BrowserAction::letter},
    {'V', BrowserAction::envelope},
    {'T', BrowserAction::textToDisk},
    {'R', BrowserAction::recordToPrinter},
    {'P', BrowserAction::reportToPrinter},
    {'S', BrowserAction::reportToScreen},
}};

// A save may have taken in pledges that doors appended meanwhile: the count
// on screen follows, the cursor stays where it was.
void showRecordCount(UtilityScreen& screen, const DonorTable& table) {
  TextScreen& cells = screen.cells();
  // The cursor is saved and restored so that redrawing the count does not move the place where
  // typing continues.
  const int row = cells.cursorRow(), col = cells.cursorCol();
  // Row 5 from column 65 is blanked first so that a shorter new count leaves no old digits behind.
  cells.clearToEndOfRow(5, 65, 0x07);
  screen.writeAt(5, 65, numberText(table.recordCount()), 15, 0);
  cells.moveCursor(row, col);
  screen.show();
}

void save(UtilityScreen& screen, DonorTable& table, const UtilityContext& context) {
  saveDonorTable(table, context.donorPath);
  showRecordCount(screen, table);
}

}  // namespace

BrowserAction browserAction(uint16_t key) {
  // Lower-case letters are folded to upper case so 'q' and 'Q' both quit; keys outside a-z are
  // compared as given.
  if (key >= 'a' && key <= 'z') key = static_cast<uint16_t>(key - 'a' + 'A');
  for (const KeyAction& k : kKeys) {
    if (k.key == key) return k.action;
  }
  return BrowserAction::none;
}

void browseRecords(UtilityScreen& screen, DonorTable& table, const UtilityContext& context) {
  bool redraw = true;
  for (;;) {
    if (redraw) showRecordScreen(screen, table);
    // Reset on each pass: actions that leave the record screen as it is set it false, so the next
    // key is read without a redraw.
    redraw = true;
    switch (browserAction(screen.waitKey())) {
      case BrowserAction::next:
        ++table.currentRecord;
        break;
      case BrowserAction::previous:
        --table.currentRecord;
        break;
      case BrowserAction::first:
        table.currentRecord = table.recordCount() + 1;
        break;
      case BrowserAction::last:
        table.currentRecord = table.recordCount();
        break;
      case BrowserAction::quit:
        // quitUtility saves and throws, so control never falls into the edit case below.
        quitUtility(table, context);
      case BrowserAction::edit:
        editRecord(screen, table);
        // The edit is saved at once, and saving also refreshes the record count on screen.
        save(screen, table, context);
        redraw = false;
        break;
      case BrowserAction::letter:
        printLetter(table.current(), context);
        redraw = false;
        break;
      case BrowserAction::envelope:
        printEnvelope(table.current(), context);
        redraw = false;
        break;
      case BrowserAction::textToDisk:
        exportRecordText(table.current(), context);
        redraw = false;
        break;
      case BrowserAction::recordToPrinter:
        printRecord(table.current(), context);
        redraw = false;
        break;
      case BrowserAction::reportToPrinter:
        // The table is saved before printReport, which is given only the context and not the
        // table.
        save(screen, table, context);
        printReport(context);
        redraw = false;
        break;
      case BrowserAction::reportToScreen:
        // redraw stays true, so the record screen comes back after the report.
        showReportOnScreen(screen, context);
        break;
      case BrowserAction::none:
        redraw = false;
        break;
    }
  }
}

void quitUtility(DonorTable& table, const UtilityContext& context) {
  // Saves first, then ends the program with exit code 0 by throwing, so this never returns.
  saveDonorTable(table, context.donorPath);
  throw ProgramExit{0};
}

}  // namespace alms
