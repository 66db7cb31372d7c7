// Whole pledges by a remote caller on a pseudo-terminal ("FD"), with the
// caller's screen read through a terminal emulator.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "door_process.h"

namespace alms::e2e {
namespace {

using namespace std::chrono_literals;

// Splits text into the pieces that end in CR LF, so "a\r\nb" yields only {"a"}: a tail with no CR
// LF after it is dropped, and empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // The step moves start past the two-byte separator, so two CR LF pairs in a row give an empty
  // string between them.
  for (size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2) {
    out.push_back(text.substr(start, p - start));
  }
  return out;
}

// start must run first in every test, because each helper below works through door_, which stays
// null until start sets it.
class Pledge : public ::testing::Test {
 protected:
  void start(const std::string& name) {
    // dir_ is kept so that donorLines and the tests can read donor.dat and LPT1.PRN from it after
    // the door exits.
    dir_ = makeWorkDir(name);
    door_ =
        std::make_unique<DoorProcess>(DoorRun{dir_, {"ALMSG.CFG", "FD"}, {}, CallerWiring::stdio});
  }
  // Waits for the prompt (in order) and answers it.
  void answer(const std::string& prompt, const std::string& keys) {
    // A failed ASSERT here ends only this helper, not the test; the keys are typed only once the
    // prompt has been seen.
    ASSERT_TRUE(door_->expectCallerBytes(prompt)) << "waiting for: " << prompt << "\n"
                                                  << door_->caller().screenText();
    door_->caller().type(keys);
  }
  // Both pages end in the same "Press (" prompt, so two answers in a row pass the title page and
  // then the price list.
  void titleAndPriceList() {
    answer("Press (", "\r");  // title page
    answer("Press (", "\r");  // after the price list
  }
  void details() {
    // The labels are matched with their leading spaces and the two spaces after the colon, exactly
    // as the door prints them.
    answer("  First Name:  ", "jane\r");
    answer("   Last Name:  ", "donor\r");
    answer("     Address:  ", "12 quay st, apt 3\r");
    answer("        City:  ", "portsmouth\r");
    answer("       State:  ", "nh\r");
    answer("         Zip:  ", "03801\r");
    answer("     Phone #:  ", "603-555-0100\r");
    // A Y/n prompt takes a single key with no Enter, unlike the text fields above.
    answer("Is the above information correct? (Y/n) ", "y");
  }
  // This is the shared ending of each pledge that runs to the end; it waits for the final
  // "reloads." text and then expects exit code 0 within waitExit's default limit.
  void amountAndEnd(const std::string& amount) {
    answer("Press (", "\r");  // price list again
    answer("Enter the amount you wish to donate: ", amount + "\r");
    answer("Press <ENTER> to continue:", "\r");  // address page
    answer("Press <ENTER> to continue:", "\r");  // closing page
    ASSERT_TRUE(door_->expectCallerBytes("reloads."));
    EXPECT_EQ(door_->waitExit(), 0);
  }
  // Reads donor.dat as CR LF lines; a whole record is 18 such lines in the tests below.
  std::vector<std::string> donorLines() { return lines(readFile(dir_ + "/donor.dat")); }

  std::string dir_;
  std::unique_ptr<DoorProcess> door_;
};

TEST_F(Pledge, ByCard) {
  start("card");
  titleAndPriceList();
  answer("Do you wish to continue with your donation? (Y/n) ", "y");
  details();
  answer("Would you like to use a credit card? (Y/n) ", "y");
  answer("Select Desired Credit Card : ", "m\r");
  ASSERT_TRUE(door_->expectCallerBytes("You selected MasterCard!"));
  answer("Press <ENTER> to continue: ", "\r");
  answer("           Name:  ", "jane q donor\r");
  answer("    Card Number:  ", "5500-0000-0000-0004\r");
  answer("Expiration Date:  ", "11/29");
  answer("Is the above information correct? (Y/n) ", "\r");
  amountAndEnd("50");
  const auto rec = donorLines();
  ASSERT_EQ(rec.size(), 18u) << readFile(dir_ + "/donor.dat");
  // Field 0 is 40 asterisks in quotes, whatever the caller entered.
  EXPECT_EQ(rec[0], "\"" + std::string(40, '*') + "\"");
  const std::vector<std::string> expected = {"\"JANE\"",
                                             "\"DONOR\"",
                                             "\"12 QUAY ST, APT 3\"",
                                             "\"PORTSMOUTH\"",
                                             "\"NH\"",
                                             "\"03801\"",
                                             "\"603-555-0100\"",
                                             "\"M\"",
                                             "\"11/29\"",
                                             "\"5500-0000-0000-0004\"",
                                             "\"50\"",
                                             "\"00/00\"",
                                             "\"0\"",
                                             "\"?\"",
                                             "\"JANE Q DONOR\""};
  // The comparison starts at index 3 because fields 1 and 2 hold the time and the date, which
  // change from run to run; so rec[10] is the card letter, rec[13] the amount and rec[17] the card
  // holder.
  EXPECT_EQ(std::vector<std::string>(rec.begin() + 3, rec.end()), expected);
  EXPECT_EQ(rec[1].size(), 10u);  // "hh:mm:ss" in quotes
  EXPECT_EQ(rec[2].size(), 12u);  // "mm-dd-yyyy" in quotes
  const std::string letter = readFile(dir_ + "/LPT1.PRN");
  EXPECT_NE(letter.find("  Your method of payment is with MasterCard # 5500-0000-0000-0004\r\n"),
            std::string::npos)
      << letter;
  EXPECT_NE(letter.find("  is JANE Q DONOR.\r\n"), std::string::npos);
  // The letter's last 3 bytes are a form feed followed by CR LF.
  EXPECT_EQ(letter.substr(letter.size() - 3), "\f\r\n");
}

TEST_F(Pledge, ByCheck) {
  start("check");
  titleAndPriceList();
  // A bare Enter at this (Y/n) prompt goes on to the details, just as "y" does in ByCard.
  answer("Do you wish to continue with your donation? (Y/n) ", "\r");
  details();
  answer("Would you like to use a credit card? (Y/n) ", "n");
  ASSERT_TRUE(door_->expectCallerBytes("We will gladly accept your personal check! "));
  answer("Press <ENTER> to continue:", "\r");
  amountAndEnd("25");
  const auto rec = donorLines();
  ASSERT_EQ(rec.size(), 18u);
  EXPECT_EQ(rec[10], "\"\"");  // card type
  EXPECT_EQ(rec[11], "\"\"");  // expiry
  EXPECT_EQ(rec[12], "\"\"");  // number
  // A check pledge still stores the amount at index 13, the same field ByCard fills with "50".
  EXPECT_EQ(rec[13], "\"25\"");
  EXPECT_EQ(rec[17], "\"\"");  // card holder
  EXPECT_NE(readFile(dir_ + "/LPT1.PRN").find("personal check or money order."), std::string::npos);
}

TEST_F(Pledge, DecliningAtTheFirstQuestionWritesNoRecord) {
  start("decline");
  titleAndPriceList();
  answer("Do you wish to continue with your donation? (Y/n) ", "n");
  answer("Press <ENTER> to continue:", "\r");  // closing page
  EXPECT_EQ(door_->waitExit(), 0);
  // No record reaches donor.dat: its contents read back as an empty string.
  EXPECT_EQ(readFile(dir_ + "/donor.dat"), "");
}

TEST_F(Pledge, InvalidAmountIsAskedAgain) {
  start("badamount");
  titleAndPriceList();
  answer("Do you wish to continue with your donation? (Y/n) ", "y");
  details();
  answer("Would you like to use a credit card? (Y/n) ", "n");
  answer("Press <ENTER> to continue:", "\r");
  answer("Press (", "\r");
  answer("Enter the amount you wish to donate: ", "$5\r");
  // After the refusal there are two "Press (" pauses before the amount is asked again: one is
  // answered at the next line and one at the start of amountAndEnd.
  ASSERT_TRUE(door_->expectCallerBytes("Enter digits 0 thru 9 only - No $ signs or decimals! "));
  answer("Press (", "\r");
  amountAndEnd("5");
  EXPECT_EQ(donorLines().at(13), "\"5\"");
}

TEST_F(Pledge, GoingBackFromTheCardPageAsksTheCardAgain) {
  start("cardback");
  titleAndPriceList();
  answer("Do you wish to continue with your donation? (Y/n) ", "y");
  details();
  answer("Would you like to use a credit card? (Y/n) ", "y");
  answer("Select Desired Credit Card : ", "v\r");
  answer("Press <ENTER> to continue: ", "\r");
  answer("           Name:  ", "first try\r");
  answer("    Card Number:  ", "4111\r");
  answer("Expiration Date:  ", "01/30");
  // Answering n to the card check goes back to the choice of card, not to the personal details.
  answer("Is the above information correct? (Y/n) ", "n");
  answer("Select Desired Credit Card : ", "a\r");
  ASSERT_TRUE(door_->expectCallerBytes("You selected American Express!"));
  answer("Press <ENTER> to continue: ", "\r");
  answer("           Name:  ", "second try\r");
  answer("    Card Number:  ", "3400\r");
  answer("Expiration Date:  ", "02/31");
  answer("Is the above information correct? (Y/n) ", "y");
  amountAndEnd("100");
  const auto rec = donorLines();
  ASSERT_EQ(rec.size(), 18u);
  // The record holds only the second card, so the first try's values are replaced, not added.
  EXPECT_EQ(rec[10], "\"A\"");
  EXPECT_EQ(rec[12], "\"3400\"");
  EXPECT_EQ(rec[17], "\"SECOND TRY\"");
}

TEST_F(Pledge, HangUpDuringTheDetailsLeavesNoRecord) {
  start("hangupdetails");
  titleAndPriceList();
  answer("Do you wish to continue with your donation? (Y/n) ", "y");
  answer("  First Name:  ", "jane\r");
  // The last name is left half typed, with no Enter, when the line drops.
  answer("   Last Name:  ", "do");
  door_->caller().hangUp();
  // A hang-up still ends the door with exit code 0.
  EXPECT_EQ(door_->waitExit(10s), 0);
  EXPECT_EQ(readFile(dir_ + "/donor.dat"), "");
}

TEST_F(Pledge, DeleteKeyErasesLikeBackspace) {
  start("delete");
  titleAndPriceList();
  answer("Do you wish to continue with your donation? (Y/n) ", "y");
  // DEL (0x7f) erases one character like Backspace: "johnn" becomes JOHN after upper-casing, and
  // "doe" with three DELs followed by "roe" becomes ROE.
  answer("  First Name:  ", "johnn\x7f\r");
  answer("   Last Name:  ",
         "doe\x7f\x7f\x7f"
         "roe\r");
  answer("     Address:  ", "12 quay st\r");
  answer("        City:  ", "portsmouth\r");
  answer("       State:  ", "nh\r");
  answer("         Zip:  ", "03801\r");
  answer("     Phone #:  ", "603-555-0100\r");
  answer("Is the above information correct? (Y/n) ", "y");
  answer("Would you like to use a credit card? (Y/n) ", "n");
  answer("Press <ENTER> to continue:", "\r");
  amountAndEnd("5");
  const auto rec = donorLines();
  ASSERT_EQ(rec.size(), 18u);
  EXPECT_EQ(rec[3], "\"JOHN\"");
  EXPECT_EQ(rec[4], "\"ROE\"");
  const std::string letter = readFile(dir_ + "/LPT1.PRN");
  // The erased keystrokes leave no DEL byte in the printed letter.
  EXPECT_EQ(letter.find('\x7f'), std::string::npos);
  EXPECT_NE(letter.find("JOHN"), std::string::npos);
}

}  // namespace
}  // namespace alms::e2e
