/*
 * Checks the reading of ALMSG.CFG: items are split on line ends and on unquoted commas, items 2-4
 * and 12-14 fill the six fields, and a short or absent file raises a Failure whose detail names
 * the problem. The file is looked up in the current directory whatever the case of its name.
 */
#include "util/utility_config.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

// Lines 1-4 of the door's file, its items 5-12, then the return address.
std::string configText(const std::string& bbsName) {
  // The items in order are: 1 a path, 2 the BBS name, 3-4 the sysop names, 5-11 unused here, 12
  // COM2 as printer port, and 13-14 the return address.
  return "C:\\PCB\\PCBOARD.SYS\r\n" + bbsName +
         "\r\nSAM\r\nSYSOP\r\n0\r\nY\r\nY\r\nY\r\nN\r\nN\r\n1\r\nCOM2\r\n"
         "PO BOX 7\r\nDOVER NH 03820\r\n";
}

TEST(UtilityConfig, TakesItsFiveItemsAndThePrinterPort) {
  EXPECT_EQ(
      parseUtilityConfig(configText("THE HARBOUR BBS")),
      (UtilityConfig{"THE HARBOUR BBS", "SAM", "SYSOP", "COM2", "PO BOX 7", "DOVER NH 03820"}));
}

TEST(UtilityConfig, ACommaInTheBbsNameMovesEveryLaterItemDown) {
  const UtilityConfig c = parseUtilityConfig(configText("HARBOUR, INC"));
  EXPECT_EQ(c.bbsName, "HARBOUR");
  // The comma splits the name into two items and the space after it is dropped, so INC lands in
  // the first-name slot and each later field takes the item before its own.
  EXPECT_EQ(c.sysopFirstName, "INC");
  EXPECT_EQ(c.sysopLastName, "SAM");
  EXPECT_EQ(c.printerPort, "1");
  EXPECT_EQ(c.returnAddress1, "COM2");
  EXPECT_EQ(c.returnAddress2, "PO BOX 7");
}

TEST(UtilityConfig, QuotedItemsKeepTheirCommas) {
  EXPECT_EQ(parseUtilityConfig(configText("\"HARBOUR, INC\"")).bbsName, "HARBOUR, INC");
}

TEST(UtilityConfig, AShortFileNamesTheFirstMissingItem) {
  std::string text = configText("BBS");
  text.resize(text.find("PO BOX"));  // 12 items
  try {
    parseUtilityConfig(text);
    FAIL() << "a short file was taken";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::inputPastEnd);
    EXPECT_EQ(f.detail(), "ALMSG.CFG has only 12 items; item 13 is missing (14 are needed)");
  }
}

TEST(UtilityConfig, AMissingFileIsNamed) {
  test::ScratchDir dir(test::ScratchDir::Enter::yes);
  try {
    readUtilityConfig(Environment{});
    FAIL() << "no file, no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::fileNotFound);
    EXPECT_EQ(f.detail(), "ALMSG.CFG is missing from the current directory");
  }
}

TEST(UtilityConfig, TheFileIsFoundWhateverItsCase) {
  test::ScratchDir dir(test::ScratchDir::Enter::yes);
  dir.write("almsg.cfg", configText("LOWER CASE BBS"));
  EXPECT_EQ(readUtilityConfig(Environment{}).bbsName, "LOWER CASE BBS");
}

}  // namespace
}  // namespace alms
