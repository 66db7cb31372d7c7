/*
 * Checks the layout of the record screen that showRecordScreen draws for the current record of a
 * DonorTable. The screen holds the title, the record number out of the total, each label and value
 * at a fixed row and column with its attribute, the menu and the key line at the bottom. The
 * fixture reads text and attributes back from the headless terminal's cells, with rows and columns
 * counted from 1. Drawing also wraps currentRecord into the range of records and writes it back to
 * the table.
 */
#include "util/record_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/sysop_terminal.h"

namespace alms {
namespace {

class NoWait : public EventWait {
 public:
  void wait(int, int, int64_t) override {}
};

DonorRecord donor() {
  return {kRecordMark, "10:11:12", "01-02-1995", "ANN",          "LEE",       "1 MAIN ST",
          "DOVER",     "NH",       "03820",      "603-555-0100", "M",         "12/99",
          "5500-1",    "25",       "06/96",      "10",           "CALL BACK", "ANN B LEE"};
}

class RecordScreenTest : public ::testing::Test {
 protected:
  RecordScreenTest() {
    table_.records = {donor(), donor(), donor()};
    // The second record differs by first name, so the screen for record 1 can be told from it.
    table_.records[1].firstName = "BOB";
  }
  std::string at(int row, int col, std::size_t length) const {
    // Columns count from 1, so one is taken off to index the row text.
    return screen_.cells().rowText(row).substr(static_cast<std::size_t>(col - 1), length);
  }
  uint8_t attr(int row, int col) const { return screen_.cells().cell(row, col).attr; }

  HeadlessTerminal terminal_;
  NoWait wait_;
  FakeClock clock_;
  UtilityScreen screen_{terminal_, wait_, clock_};
  DonorTable table_;
};

TEST_F(RecordScreenTest, EveryLabelAndValueInItsPlaceAndColour) {
  table_.currentRecord = 1;
  showRecordScreen(screen_, table_);
  struct Case {
    int row, col;
    std::string text;
    uint8_t attr;
  } cases[] = {
      {1, 25, "Almsgate", 11},
      {3, 29, "Utility Program V 2.0", 15},
      {5, 48, "Record #:", 14},
      {5, 57, " 1 ", 15},
      {5, 61, " of", 14},
      {5, 65, " 3 ", 15},
      {6, 1, "      Date: ", 14},
      {6, 13, "01-02-1995", 15},
      {7, 13, "10:11:12", 15},
      {8, 1, "First Name: ", 14},
      {8, 13, "ANN", 15},
      {9, 13, "LEE", 15},
      {10, 13, "1 MAIN ST", 15},
      {11, 13, "DOVER", 15},
      {12, 13, "NH", 15},
      {13, 1, "  Zip Code: ", 14},
      {13, 13, "03820", 15},
      {14, 1, " Memo Line: ", 12},
      {14, 13, "CALL BACK", 15},
      {6, 40, "Telephone Number: ", 14},
      {6, 58, "603-555-0100", 15},
      {7, 58, "ANN B LEE", 15},
      {8, 58, "MasterCard", 15},
      {9, 40, "   Credit Card #: ", 14},
      {9, 58, "5500-1", 15},
      {10, 58, "12/99", 15},
      {11, 40, "  Amount Pledged: ", 12},
      {11, 58, "$25.00", 15},
      {12, 40, "    BBS Exp Date: ", 12},
      {12, 58, "06/96", 15},
      {13, 40, " Amount Received: ", 12},
      {13, 58, "$10.00", 15},
      {14, 56, ")", 12},
      {17, 29, "  Menu Options  ", 15 + 16 * 4},
      {19, 11, "     Edit Record", 12},
      {19, 28, "= E", 15},
      {20, 11, "    Print Letter", 10},
      {20, 28, "= L", 15},
      {21, 11, "  Print Envelope", 10},
      {22, 11, "Report To Screen", 10},
      {22, 28, "= S", 15},
      {20, 43, "T =", 15},
      {20, 46, " Text to Disk", 10},
      {21, 43, "P =", 15},
      {21, 46, " Report to Printer", 10},
      {22, 43, "R =", 15},
      {22, 46, " Record to Printer", 10},
      {25, 1, " [PgUp PgDn = Record]  [HOME = First Record]  [END = Last Record]  [ESC = Quit] ",
       15 + 16 * 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(at(c.row, c.col, c.text.size()), c.text) << c.row << "," << c.col;
    // Each attribute is checked at the last cell of its text.
    EXPECT_EQ(attr(c.row, c.col + static_cast<int>(c.text.size()) - 1), c.attr)
        << c.row << "," << c.col;
  }
  // Row 2, between the title lines, is left blank across all 80 columns.
  EXPECT_EQ(screen_.cells().rowText(2), std::string(80, ' '));
}

TEST_F(RecordScreenTest, CurrentRecordWrapsIntoRange) {
  struct Case {
    int before, after;
  } cases[] = {{4, 1}, {0, 3}, {-1, 3}, {2, 2}};
  for (const Case& c : cases) {
    table_.currentRecord = c.before;
    showRecordScreen(screen_, table_);
    EXPECT_EQ(table_.currentRecord, c.after) << c.before;
    // The record number on row 5 shows the wrapped value, not the one set before drawing.
    EXPECT_EQ(at(5, 57, 3), " " + std::to_string(c.after) + " ");
  }
}

TEST_F(RecordScreenTest, AnUnknownCardTypeShowsCash) {
  // VISA is not a card code the screen knows, so the type shows Cash, as in the letters.
  table_.records[0].cardType = "VISA";
  table_.currentRecord = 1;
  showRecordScreen(screen_, table_);
  EXPECT_EQ(at(8, 58, 5), "Cash ");
}

}  // namespace
}  // namespace alms
