/*
 * Tests the donor letters and envelopes. utilityLetter builds a letter in four parts, closed by a
 * form feed: a fixed head of date, donor address, greeting and pledge sentence, then a payment
 * paragraph chosen by card type, then the template with bare LF line ends turned into CR LF.
 * envelope puts the return address from UtilityConfig at the top left and the donor's address
 * indented below it. printLetter and printEnvelope read the template from the current directory
 * and date the letter by the context's clock. They write the result to a .PRN file named after the
 * configured printer port.
 */
#include "util/letters.h"

#include <gtest/gtest.h>

#include <string>

#include "donorfile/donor_record.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "support/scratch_files.h"
#include "util/utility_context.h"

namespace alms {
namespace {

DonorRecord donor() {
  return {
      kRecordMark,    "10:00:00", "01-02-1995", "ANN", "LEE", "1 MAIN ST", "DOVER", "NH", "03820",
      "603-555-0100", "",         "",           "",    "25",  "00/00",     "0",     "?",  ""};
}

DonorRecord cardDonor(std::string cardType) {
  DonorRecord r = donor();
  r.cardType = std::move(cardType);
  r.cardExpiry = "12/99";
  r.cardNumber = "4111-1111";
  r.cardHolder = "ANN B LEE";
  return r;
}

// The head has six blank lines before the date and three after it, then the address and a greeting
// by first name. It ends with the pledge sentence, where an amount of 25 reads $25.00. Every
// letter below starts with these bytes.
const std::string kHead =
    "\r\n\r\n\r\n\r\n\r\n\r\n"
    "  03-04-1996\r\n"
    "\r\n\r\n\r\n"
    "  ANN LEE\r\n"
    "  1 MAIN ST\r\n"
    "  DOVER NH 03820\r\n"
    "\r\n"
    "  DEAR ANN,\r\n"
    "\r\n"
    "  On 01-02-1995 you pledged to contribute $25.00 to HARBOUR BBS.\r\n";

TEST(UtilityLetter, CheckLetterHasTheCheckSentenceThenTheTemplate) {
  EXPECT_EQ(utilityLetter(donor(), "HARBOUR BBS", "03-04-1996", "Thanks.\r\n\r\nSam\r\n"),
            kHead +
                "  Your method of payment will be with a personal check or money order.\r\n"
                "Thanks.\r\n\r\nSam\r\n\f\r\n");
}

TEST(UtilityLetter, CardLetterNamesTheCardAndTheHolder) {
  struct Case {
    const char* cardType;
    const char* name;
  } cases[] = {{"V", "Visa Card"},     {"M", "MasterCard"}, {"A", "American Express"},
               {"D", "Discover Card"}, {"VISA", "Cash"},    {"v", "Cash"}};
  for (const Case& c : cases) {
    EXPECT_EQ(utilityLetter(cardDonor(c.cardType), "HARBOUR BBS", "03-04-1996", "Body\n"),
              kHead + "  Your method of payment is with " + c.name + " # 4111-1111\r\n" +
                  "  with an expiration date of 12/99. The name on your credit card is\r\n"
                  "  ANN B LEE.\r\n"
                  "Body\r\n\f\r\n")
        << c.cardType;
  }
}

TEST(UtilityLetter, AnEmptyTemplateGivesTheHeadAndTheFormFeed) {
  const std::string check = utilityLetter(donor(), "B", "d", "");
  const std::string card = utilityLetter(cardDonor("V"), "B", "d", "");
  auto lines = [](const std::string& s) {
    int n = 0;
    for (std::size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at + 2)) ++n;
    return n;
  };
  // Without a template the check letter has 18 lines before the form feed line. The card letter
  // has two more, for its three-line payment paragraph.
  EXPECT_EQ(lines(check), 18 + 1);
  EXPECT_EQ(lines(card), 20 + 1);
  EXPECT_TRUE(check.ends_with("money order.\r\n\f\r\n"));
}

// As in the report totals, a card number of exactly 0 counts as no card.
TEST(UtilityLetter, ACardNumberOfExactlyZeroGetsTheCheckWording) {
  DonorRecord r = cardDonor("V");
  r.cardNumber = "0";
  EXPECT_NE(utilityLetter(r, "B", "d", "").find("personal check"), std::string::npos);
}

TEST(Envelope, ReturnAddressFromColumnOneDonorFromColumn39) {
  const UtilityConfig config{"HARBOUR BBS", "SAM", "SYSOP", "LPT1", "PO BOX 7", "DOVER NH"};
  DonorRecord r = donor();
  r.address = "";
  // Column 39 starts after 38 blanks.
  const std::string indent(38, ' ');
  // The return address takes the sysop's names, the BBS name and the two address lines from the
  // config. An empty donor address still leaves its indented line, so the city line does not move
  // up.
  EXPECT_EQ(envelope(r, config),
            "SAM SYSOP\r\nHARBOUR BBS\r\nPO BOX 7\r\nDOVER NH\r\n"
            "\r\n\r\n\r\n\r\n\r\n\r\n\r\n" +
                indent + "ANN LEE\r\n" + indent + "\r\n" + indent + "DOVER NH 03820\r\n\f\r\n");
}

class PrintLetterTest : public ::testing::Test {
 protected:
  // The scratch directory is entered, since the templates and the port file are found by relative
  // name.
  test::ScratchDir dir_{test::ScratchDir::Enter::yes};
  Environment env_;
  // The fake clock fixes the date printed in each letter to the one the expected text uses.
  FakeClock clock_{LocalTime{1996, 3, 4, 9, 0, 0}};
  UtilityContext context_{
      env_, clock_, UtilityConfig{"HARBOUR BBS", "SAM", "SYSOP", "LPT2", "A1", "A2"}, "donor.dat"};
};

TEST_F(PrintLetterTest, PicksTheTemplateAndPrintsOnTheConfiguredPort) {
  dir_.write("almsg.let", "Check body\r\n");
  dir_.write("CREDIT.LET", "Card body\r\n");
  // Printing twice adds both letters to LPT2.PRN in order, so the file equals the two built
  // letters joined.
  printLetter(donor(), context_);
  printLetter(cardDonor("M"), context_);
  const std::string printed = test::readFile(dir_ / "LPT2.PRN");
  EXPECT_EQ(printed,
            utilityLetter(donor(), "HARBOUR BBS", "03-04-1996", "Check body\r\n") +
                utilityLetter(cardDonor("M"), "HARBOUR BBS", "03-04-1996", "Card body\r\n"));
}

TEST_F(PrintLetterTest, AnUnknownPortPrintsOnLpt1) {
  // A port name such as PRN is not used as given; the output goes to LPT1.PRN.
  context_.config.printerPort = "PRN";
  printEnvelope(donor(), context_);
  EXPECT_EQ(test::readFile(dir_ / "LPT1.PRN"), envelope(donor(), context_.config));
}

TEST_F(PrintLetterTest, AMissingTemplateIsAFailureAndNothingIsPrinted) {
  try {
    printLetter(donor(), context_);
    FAIL() << "printed without a template";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::fileNotFound);
    EXPECT_EQ(f.detail(), "the letter template ALMSG.LET is missing");
  }
  // A missing template leaves no printer file behind at all.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "LPT2.PRN"));
}

}  // namespace
}  // namespace alms
