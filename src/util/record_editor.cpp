#include "util/record_editor.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/text_screen.h"

namespace alms {

namespace {

constexpr int kWhite = 15, kBlack = 0;

struct Prompt {
  int row, col;  // where the cursor waits for the line
  std::string DonorRecord::*field;
  std::size_t shortest;  // a shorter line leaves the field as it was
  bool dollars;          // shown as "$" + text + ".00", the "$" left of the prompt
};

constexpr std::array<Prompt, 4> kPrompts = {{
    {11, 59, &DonorRecord::amountPledged, 2, true},
    {12, 58, &DonorRecord::bbsExpiry, 2, false},
    {13, 59, &DonorRecord::amountReceived, 2, true},
    {14, 13, &DonorRecord::memo, 1, false},
}};

// The memo row's closing bracket, which a long memo covers.
constexpr int kBracketRow = 14, kBracketCol = 56;

// A field as the record screen shows it, from the column it starts in.
std::string shownValue(const Prompt& p, const std::string& text) {
  return p.dollars ? "$" + text + ".00" : text;
}
int shownColumn(const Prompt& p) { return p.dollars ? p.col - 1 : p.col; }

}  // namespace

void editRecord(UtilityScreen& screen, DonorTable& table) {
  DonorRecord& record = table.current();
  TextScreen& cells = screen.cells();
  for (const Prompt& p : kPrompts) {
    cells.moveCursor(p.row, p.col);
    const std::string old = shownValue(p, record.*p.field);
    const std::string typed = screen.readLine(kWhite, kBlack, kLongestEntry);
    // A line too short to count leaves the field as it was.
    if (typed.size() >= p.shortest) record.*p.field = typed;
    const std::string now = shownValue(p, record.*p.field);
    // The old value, or the echo of a line not taken, may be longer than
    // what is shown now: their cells are blanked first.
    const int from = shownColumn(p);
    const int width = static_cast<int>(
        std::max(old.size(), typed.size() + static_cast<std::size_t>(p.col - from)));
    cells.putCells(p.row, from, std::string(static_cast<std::size_t>(width), ' '), 0x07);
    screen.writeAt(p.row, from, now, kWhite, kBlack);
    if (p.row == kBracketRow && cells.cell(kBracketRow, kBracketCol).ch == ' ' &&
        from + static_cast<int>(now.size()) <= kBracketCol) {
      cells.setCell(kBracketRow, kBracketCol, Cell{')', textAttribute(12, 0)});
    }
  }
  screen.lineEnd();
  screen.show();
}

}  // namespace alms
