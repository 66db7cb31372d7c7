// The whole pledge dialogue in a local session, driven by sysop keys. Keys
// are queued ahead, so each price list is stopped by a key of its own (a
// key waiting on the local keyboard ends an ANSI display) before its ENTER.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "door/dialogue.h"
#include "frame/frame_fixture.h"
#include "platform/failure.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::writeFile;

class DialogueFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    configure(1);
    writeFile("ALMSG.LET", "Check body.\r\n");
    writeFile("CREDIT.LET", "Card body.\r\n");
    writeFile("PRICEG", "\x1b[1;33mPrices\x1b[0m\r\n");
    f_.env.set("ALMS_LPT1", dir_ / "printer.out");
    f_.fw.commandLine = parseCommandLine("ALMSG.CFG LOCAL");
  }

  void configure(int letterCopies) {
    writeFile("ALMSG.CFG",
              "DOOR.SYS\r\nTest BBS\r\nDana\r\nReyes\r\n0\r\nY\r\nY\r\nY\r\nY\r\nY\r\n" +
                  std::to_string(letterCopies) + "\r\nLPT1\r\n");
  }

  void keys(std::string_view text) {
    for (unsigned char c : text) f_.keys->pushKey(c);
  }

  void run() {
    try {
      runDonationDoor(f_.fw);
    } catch (const ProgramExit&) {
      return;
    }
  }

  test::FrameFixture f_;
  test::ScratchDir dir_{test::ScratchDir::Enter::yes};
};

TEST_F(DialogueFlow, CardPledgeIsRecordedAndTheLetterPrinted) {
  keys("\r");   // title page
  keys(" \r");  // a key stops the price list; ENTER prompt
  keys("y");    // continue with the donation
  keys("john\rcaller\r1 main st, apt 2\rdover\rnh\r03820\r555-1234\r");
  keys("y");                                // details correct
  keys("y");                                // use a card
  keys("v\r");                              // Visa
  keys("\r");                               // Press <ENTER> to continue:
  keys("john q caller\r4111-1111\r12/94");  // the expiry fills its 5 places
  keys("y");                                // card details correct
  keys(" \r");                              // price list again
  keys("25\r");                             // amount
  keys("\r");                               // address page
  keys("\r");                               // closing page
  run();
  const std::string donor = readFile("donor.dat");
  EXPECT_EQ(donor.substr(0, 44), "\"" + std::string(40, '*') + "\"\r\n");
  EXPECT_NE(
      donor.find("\"JOHN\"\r\n\"CALLER\"\r\n\"1 MAIN ST, APT 2\"\r\n\"DOVER\"\r\n\"NH\"\r\n"
                 "\"03820\"\r\n\"555-1234\"\r\n\"V\"\r\n\"12/94\"\r\n\"4111-1111\"\r\n\"25\"\r\n"
                 "\"00/00\"\r\n\"0\"\r\n\"?\"\r\n\"JOHN Q CALLER\"\r\n"),
      std::string::npos)
      << donor;
  const std::string letter = readFile(dir_ / "printer.out");
  EXPECT_NE(letter.find("  Your method of payment is with Visa # 4111-1111\r\n"),
            std::string::npos);
  EXPECT_NE(letter.find("Card body.\r\n\f\r\n"), std::string::npos);
}

TEST_F(DialogueFlow, DecliningWritesNoRecordButCreatesTheFile) {
  keys("\r \rn\r");  // title, price list (stopped by a key), "N", closing page
  run();
  ASSERT_TRUE(fs::exists("donor.dat"));
  EXPECT_EQ(fs::file_size("donor.dat"), 0u);
  EXPECT_FALSE(fs::exists(dir_ / "printer.out"));
}

TEST_F(DialogueFlow, CheckPledgeAfterABadAmount) {
  keys("\r \ry");
  keys("ann\rlee\r2 elm\rkeene\rnh\r03431\r555\r");
  keys("y");
  keys("n");     // no card: the check page
  keys("\r");    // check page ENTER
  keys(" \r");   // price list
  keys("$5\r");  // bad amount
  keys("\r");    // bad-amount page ENTER
  keys(" \r");   // price list again
  keys("05\r");  // good amount
  keys("\r\r");  // address, closing
  run();
  const std::string donor = readFile("donor.dat");
  EXPECT_NE(
      donor.find(
          "\"555\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"05\"\r\n\"00/00\"\r\n\"0\"\r\n\"?\"\r\n\"\"\r\n"),
      std::string::npos)
      << donor;
  const std::string letter = readFile(dir_ / "printer.out");
  EXPECT_NE(letter.find("you pledged to contribute $05.00 to Local."), std::string::npos);
  EXPECT_NE(letter.find("personal check or money order.\r\nCheck body.\r\n"), std::string::npos);
}

// Item 11 asks for two copies: the printer gets the same letter twice.
TEST_F(DialogueFlow, TwoLetterCopiesPrintTheLetterTwice) {
  configure(2);
  keys("\r \ry");
  keys("ann\rlee\r2 elm\rkeene\rnh\r03431\r555\r");
  keys("y");
  keys("n");     // no card: the check page
  keys("\r");    // check page ENTER
  keys(" \r");   // price list
  keys("10\r");  // amount
  keys("\r\r");  // address, closing
  run();
  const std::string printed = readFile(dir_ / "printer.out");
  ASSERT_EQ(printed.size() % 2, 0u);
  const std::string first = printed.substr(0, printed.size() / 2);
  EXPECT_EQ(printed.substr(printed.size() / 2), first);
  EXPECT_EQ(std::count(first.begin(), first.end(), '\f'), 1);
  EXPECT_NE(first.find("you pledged to contribute $10.00 to Local."), std::string::npos);
}

}  // namespace
}  // namespace alms
