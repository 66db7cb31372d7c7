/*
 * Tests the record editor and the browser's key map. editRecord reads four lines from the
 * terminal, each ended by Enter: amount pledged, BBS expiry, amount received and memo. It then
 * redraws the edited values on the record screen. The fixture queues keystrokes on a
 * HeadlessTerminal before each call and reads the screen cells back afterwards. browserAction
 * turns one key into the browser command it stands for.
 */
#include "util/record_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "platform/sysop_terminal.h"
#include "util/browser.h"
#include "util/record_screen.h"

namespace alms {
namespace {

// The wait returns at once, so reading queued keys never blocks in the tests.
class NoWait : public EventWait {
 public:
  void wait(int, int, int64_t) override {}
};

DonorRecord donor() {
  return {kRecordMark, "10:11:12", "01-02-1995",       "ANN", "LEE", "1 MAIN ST", "DOVER",
          "NH",        "03820",    "603-555-0100",     "",    "",    "",          "125",
          "06/1996",   "100",      "A LONG MEMO TEXT", ""};
}

class RecordEditorTest : public ::testing::Test {
 protected:
  RecordEditorTest() {
    table_.records = {donor()};
    // The record screen is drawn before any edit, as the rows checked below hold its labels.
    showRecordScreen(screen_, table_);
  }
  void typeLines(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) {
      for (char c : line) terminal_.pushKey(static_cast<uint8_t>(c));
      terminal_.pushKey(key::enter);
    }
  }
  std::string row(int r) const { return screen_.cells().rowText(r); }

  HeadlessTerminal terminal_;
  NoWait wait_;
  FakeClock clock_;
  UtilityScreen screen_{terminal_, wait_, clock_};
  DonorTable table_;
};

TEST_F(RecordEditorTest, ShortLinesKeepTheFieldLongerOnesReplaceIt) {
  struct Case {
    const char* pledged;
    const char* expiry;
    const char* received;
    const char* memo;
    DonorRecord after;
  };
  DonorRecord none = donor();
  DonorRecord all = donor();
  all.amountPledged = "30";
  all.bbsExpiry = "1/97";
  all.amountReceived = "abc";
  all.memo = "x";
  // Pledged, expiry and received need at least two characters to replace the field, while the memo
  // takes even one. An empty line keeps any field, and text such as abc is stored unchecked.
  const Case cases[] = {
      {"", "", "", "", none},
      {"5", "1", "9", "", none},
      {"30", "1/97", "abc", "x", all},
  };
  for (const Case& c : cases) {
    // Each case starts from the same record, since the previous case may have changed it.
    table_.records[0] = donor();
    typeLines({c.pledged, c.expiry, c.received, c.memo});
    editRecord(screen_, table_);
    EXPECT_EQ(table_.records[0], c.after) << c.pledged << "|" << c.expiry << "|" << c.received;
  }
}

TEST_F(RecordEditorTest, NewValuesReplaceTheOldOnScreen) {
  typeLines({"30", "1/97", "7", "PAID"});
  editRecord(screen_, table_);
  // The amount is redrawn as money, 30 becoming $30.00, and the rest of the row to column 80 is
  // blank.
  EXPECT_EQ(row(11).substr(39), "  Amount Pledged: $30.00" + std::string(17, ' '));
  EXPECT_EQ(row(12).substr(39), "    BBS Exp Date: 1/97" + std::string(19, ' '));
  // One character is not taken: the old value stands, the echo is gone.
  EXPECT_EQ(row(13).substr(39), " Amount Received: $100.00" + std::string(16, ' '));
  // The memo is drawn up to the closing bracket in column 56.
  EXPECT_EQ(row(14).substr(0, 56), " Memo Line: PAID" + std::string(39, ' ') + ")");
  // After the last line the cursor rests at column 1 of the row below the memo.
  EXPECT_EQ(screen_.cells().cursorRow(), 15);
  EXPECT_EQ(screen_.cells().cursorCol(), 1);
}

TEST_F(RecordEditorTest, BackspaceErasesAndExtendedKeysAreIgnored) {
  // The keys 4, X, backspace, up, 2 give 42: backspace removes the X and the extended up key is
  // dropped.
  for (uint16_t k : {uint16_t{'4'}, uint16_t{'X'}, key::backspace, key::up, uint16_t{'2'}})
    terminal_.pushKey(k);
  terminal_.pushKey(key::enter);
  typeLines({"", "", ""});
  editRecord(screen_, table_);
  EXPECT_EQ(table_.records[0].amountPledged, "42");
  EXPECT_EQ(row(11).substr(57, 7), "$42.00 ");
}

TEST_F(RecordEditorTest, TheLineStopsAtTheScreenEdge) {
  // Of 40 typed nines the line keeps only 22, the room left at the screen edge.
  typeLines({std::string(40, '9'), "", "", ""});
  editRecord(screen_, table_);
  EXPECT_EQ(table_.records[0].amountPledged, std::string(22, '9'));
}

TEST(BrowserKeys, LettersInEitherCaseAndTheExtendedKeys) {
  struct Case {
    uint16_t key;
    BrowserAction action;
  } cases[] = {
      {key::pageDown, BrowserAction::next},
      {key::down, BrowserAction::next},
      {key::pageUp, BrowserAction::previous},
      {key::up, BrowserAction::previous},
      {key::home, BrowserAction::first},
      {key::end, BrowserAction::last},
      {key::escape, BrowserAction::quit},
      {'q', BrowserAction::quit},
      {'Q', BrowserAction::quit},
      {'e', BrowserAction::edit},
      {'l', BrowserAction::letter},
      {'v', BrowserAction::envelope},
      {'t', BrowserAction::textToDisk},
      {'r', BrowserAction::recordToPrinter},
      {'p', BrowserAction::reportToPrinter},
      {'s', BrowserAction::reportToScreen},
      {'x', BrowserAction::none},
      {key::f1, BrowserAction::none},
      {0x5100 | 'q', BrowserAction::none},
      {key::enter, BrowserAction::none},
  };
  // Letter commands take either case, as q and Q show. Unknown letters, F1, Enter and q carrying
  // an extended code in its high byte all map to none.
  for (const Case& c : cases) EXPECT_EQ(browserAction(c.key), c.action) << c.key;
}

}  // namespace
}  // namespace alms
