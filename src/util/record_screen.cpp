/*
 * Draws the browser screen for the current record into the UtilityScreen's cells, then shows it in
 * one step. Fixed labels come from kLabels in drawing order, so later entries overwrite earlier
 * ones. The record number and count are written between the first labels. Values fill a left
 * column at column 13 and a right column at column 58, and the key line goes on row 25. Before any
 * drawing, showRecordScreen wraps table.currentRecord, which the browser changes when paging.
 */
#include "util/record_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "common/basic_text.h"
#include "donorfile/donor_codec.h"

namespace alms {

namespace {

constexpr int kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kYellow = 14, kWhite = 15;
constexpr int kBlack = 0, kRed = 4;

// A piece of text at a fixed place in a fixed colour.
struct Label {
  // Row and column are 1-based screen positions. fg and bg are colour numbers passed to
  // textAttribute.
  int row, col, fg, bg;
  std::string_view text;
};

// Everything on the screen that does not depend on the record, in drawing
// order: later entries overwrite earlier ones (the "T =" keys).
constexpr std::array<Label, 36> kLabels = {{
    {1, 1, kLightCyan, kBlack, "                        Almsgate  "},
    {3, 1, kWhite, kBlack, "                            Utility Program V 2.0"},
    {5, 48, kYellow, kBlack, "Record #:"},
    {5, 61, kYellow, kBlack, " of"},
    {6, 1, kYellow, kBlack, "      Date: "},
    {7, 1, kYellow, kBlack, "      Time: "},
    {8, 1, kYellow, kBlack, "First Name: "},
    {9, 1, kYellow, kBlack, " Last Name: "},
    {10, 1, kYellow, kBlack, "   Address: "},
    {11, 1, kYellow, kBlack, "      City: "},
    {12, 1, kYellow, kBlack, "     State: "},
    {13, 1, kYellow, kBlack, "  Zip Code: "},
    {14, 1, kLightRed, kBlack, " Memo Line: "},
    {6, 40, kYellow, kBlack, "Telephone Number: "},
    {7, 40, kYellow, kBlack, "Card Holder Name: "},
    {8, 40, kYellow, kBlack, "Credit Card Type: "},
    {9, 40, kYellow, kBlack, "   Credit Card #: "},
    {10, 40, kYellow, kBlack, "        Exp Date: "},
    {11, 40, kLightRed, kBlack, "  Amount Pledged: "},
    {12, 40, kLightRed, kBlack, "    BBS Exp Date: "},
    {13, 40, kLightRed, kBlack, " Amount Received: "},
    {14, 56, kLightRed, kBlack, ")"},
    {17, 29, kWhite, kRed, "  Menu Options  "},
    {19, 11, kLightRed, kBlack, "     Edit Record"},
    {20, 11, kLightGreen, kBlack, "    Print Letter"},
    {21, 11, kLightGreen, kBlack, "  Print Envelope"},
    {22, 11, kLightGreen, kBlack, "Report To Screen"},
    {20, 43, kLightGreen, kBlack, "    Text to Disk"},
    {21, 43, kLightGreen, kBlack, "    Report to Printer"},
    {22, 43, kLightGreen, kBlack, "    Record to Printer"},
    {19, 28, kWhite, kBlack, "= E"},
    {20, 28, kWhite, kBlack, "= L"},
    {21, 28, kWhite, kBlack, "= V"},
    {22, 28, kWhite, kBlack, "= S"},
    {20, 43, kWhite, kBlack, "T ="},
    {21, 43, kWhite, kBlack, "P ="},
}};

// Drawn after every entry of kLabels, over the first three blank cells of "    Record to Printer",
// so row 22 reads "R =     Record to Printer". Likewise "T =" turns the row-20 text into "T = Text
// to Disk", because "    Text to Disk" starts with four blanks.
constexpr Label kLastKeyLabel{22, 43, kWhite, kBlack, "R ="};
constexpr std::string_view kKeyLine =
    " [PgUp PgDn = Record]  [HOME = First Record]  [END = Last Record]  [ESC = Quit] ";

// Amounts are stored as whole-dollar text, so "25" is shown as "$25.00".
std::string dollars(const std::string& amount) { return "$" + amount + ".00"; }

}  // namespace

void showRecordScreen(UtilityScreen& screen, DonorTable& table) {
  // Paging past either end wraps around. With 5 records, a currentRecord of 6 becomes 1 and a
  // currentRecord of 0 becomes 5.
  if (table.currentRecord > table.recordCount()) table.currentRecord = 1;
  if (table.currentRecord <= 0) table.currentRecord = table.recordCount();
  const DonorRecord& r = table.current();

  screen.clear();
  auto put = [&](const Label& l) { screen.writeAt(l.row, l.col, l.text, l.fg, l.bg); };
  // The labels and values interleave as on the screen's rows, so the
  // cursor ends where the last write left it.
  for (std::size_t i = 0; i < 3; ++i) put(kLabels[i]);
  // Column 57 is just past "Record #:", which starts at column 48 and is 9 characters long. The
  // count goes at column 65, after " of", which occupies columns 61 to 63.
  screen.writeAt(5, 57, numberText(table.currentRecord), kWhite, kBlack);
  put(kLabels[3]);
  screen.writeAt(5, 65, numberText(table.recordCount()), kWhite, kBlack);

  // The remaining labels are drawn from index 4 onward, including the key letters that overwrite
  // the menu text.
  for (std::size_t i = 4; i < kLabels.size(); ++i) put(kLabels[i]);
  put(kLastKeyLabel);

  // Rows 6 to 14 at column 13 sit just after the 12-character labels. The memo is drawn after the
  // ")" at column 56, so a memo of 44 or more characters covers it.
  const std::array<const std::string*, 9> left = {
      &r.date, &r.time, &r.firstName, &r.lastName, &r.address, &r.city, &r.state, &r.zip, &r.memo};
  for (std::size_t i = 0; i < left.size(); ++i) {
    // writeAt clips text at the screen's right edge, so a long value loses its tail instead of
    // wrapping.
    screen.writeAt(6 + static_cast<int>(i), 13, *left[i], kWhite, kBlack);
  }
  // The right column uses rows 6 to 13 at column 58, after the 18-character labels that start at
  // column 40. Values are built as strings here because the card type and the amounts are
  // formatted, not stored as shown.
  const std::array<std::string, 8> right = {r.phone,
                                            r.cardHolder,
                                            decodeCardType(r.cardType),
                                            r.cardNumber,
                                            r.cardExpiry,
                                            dollars(r.amountPledged),
                                            r.bbsExpiry,
                                            dollars(r.amountReceived)};
  for (std::size_t i = 0; i < right.size(); ++i) {
    screen.writeAt(6 + static_cast<int>(i), 58, right[i], kWhite, kBlack);
  }
  // The key line is drawn last, white on red, across row 25.
  screen.writeAt(25, 1, kKeyLine, kWhite, kRed);
  // Nothing reaches the terminal until this point, so the whole screen appears at once.
  screen.show();
}

}  // namespace alms
