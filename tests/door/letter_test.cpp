/*
 * Pins the byte layout of the printed thank-you letter. The letter opens with a fixed head of
 * blank lines, the date, the address block, the greeting and the pledge sentence. One of two
 * payment paragraphs follows, chosen by the card number, then the template body reflowed into CR
 * LF lines of at most 80 columns, then a closing form feed. The pure builder thankYouLetter is
 * compared with hand-built strings. The PrintLetterTest fixture runs printThankYouLetter against
 * written template files, a fixed clock and an environment whose ALMS_LPT1 sends the printer to a
 * file.
 */
#include "door/letter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

namespace fs = std::filesystem;

// Seven blank lines open every letter before the date.
const std::string kBlank7 = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

DonorRecord checkPledge() {
  DonorRecord r;
  r.firstName = "JOHN";
  r.lastName = "CALLER";
  r.address = "12 ELM ST";
  r.city = "DOVER";
  r.state = "NH";
  r.zip = "03820";
  r.amountPledged = "25";
  return r;
}

DonorRecord cardPledge() {
  DonorRecord r = checkPledge();
  r.cardType = "V";
  r.cardNumber = "4111-1111";
  r.cardExpiry = "12/96";
  r.cardHolder = "JOHN Q CALLER";
  return r;
}

// The amount is spliced in as typed and ".00" follows it, so "05" prints as $05.00 and is never
// reformatted.
std::string headUpToPledge(const std::string& amount = "25") {
  return kBlank7 + "  03-15-1994\r\n" + "\r\n\r\n\r\n" + "  JOHN CALLER\r\n" + "  12 ELM ST\r\n" +
         "  DOVER, NH 03820\r\n" + "\r\n" + "  DEAR JOHN,\r\n" + "\r\n" +
         "  Thank you for supporting Harbor Light BBS!\r\n" + "\r\n" +
         "  On 03-15-1994 you pledged to contribute $" + amount + ".00 to Harbor Light BBS.\r\n";
}

// The date is fixed at 03-15-1994, the same date headUpToPledge expects.
std::string letterFor(const DonorRecord& r, std::string_view templ,
                      std::string_view cardName = "Visa",
                      std::string_view bbsName = "Harbor Light BBS") {
  return thankYouLetter(r, cardName, bbsName, "03-15-1994", templ);
}

TEST(Letter, CheckPledgeBytes) {
  EXPECT_EQ(letterFor(checkPledge(), "Thanks!\r\n\r\n  -- Dana\r\n"),
            headUpToPledge() +
                "  Your method of payment will be with a personal check or money order.\r\n"
                "Thanks!\r\n\r\n  -- Dana\r\n"
                "\f\r\n");
}

TEST(Letter, CardPledgeBytes) {
  EXPECT_EQ(letterFor(cardPledge(), "Thanks!\r\n"),
            headUpToPledge() +
                "  Your method of payment is with Visa # 4111-1111\r\n"
                "  with an expiration date of 12/96. The name on your credit card \r\n"
                "  is JOHN Q CALLER.\r\n"
                "Thanks!\r\n"
                "\f\r\n");
}

// Which wording the card number selects, and so how many head lines.
TEST(Letter, WordingByCardNumberTable) {
  // An empty number, one starting with a blank or a minus sign, or the single "0" selects the
  // check wording. "01" or a letter selects the card wording, which is two lines longer.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", false},  {" 4111", false}, {"-4111", false}, {"0", false},
      {"01", true}, {"4111", true},   {"X", true},
  };
  for (const auto& [number, card] : cases) {
    DonorRecord r = checkPledge();
    r.cardNumber = number;
    const std::string letter = letterFor(r, "");
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = letter.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    // This counts CR LF pairs, minus one for the form feed line that ends every letter. The head
    // is 20 lines plus the payment paragraph: 21 with a check, 23 with a card.
    EXPECT_EQ(lines - 1, card ? 23u : 21u) << "'" << number << "'";
    EXPECT_EQ(letterTemplateName(r), card ? "CREDIT.LET" : "ALMSG.LET") << "'" << number << "'";
  }
}

TEST(Letter, EmptyTemplateEndsAfterTheHead) {
  EXPECT_EQ(letterFor(checkPledge(), ""),
            headUpToPledge() +
                "  Your method of payment will be with a personal check or money order.\r\n"
                "\f\r\n");
}

// The empty card name keeps the blanks on both sides of it, which gives "with  #".
TEST(Letter, EmptyCardNameLeavesTwoBlanksBeforeTheNumberSign) {
  const std::string letter = letterFor(cardPledge(), "", "");
  EXPECT_NE(letter.find("\r\n  Your method of payment is with  # 4111-1111\r\n"),
            std::string::npos);
}

TEST(Letter, AmountIsPrintedAsTyped) {
  DonorRecord r = checkPledge();
  r.amountPledged = "05";
  EXPECT_EQ(letterFor(r, "").substr(0, headUpToPledge("05").size()), headUpToPledge("05"));
}

// Template line endings and lengths as the 80-column printer sees them.
struct BodyCase {
  const char* name;
  std::string templ;
  std::string body;
};

TEST(Letter, TemplateBodyTable) {
  const std::string c80(80, 'x'), c81 = c80 + "y", c160(160, 'z');
  // Line ends become CR LF, a lone CR included, and a missing last end is added. Blank lines and
  // spaces are kept, text past column 80 goes onto a further line, and a Ctrl-Z byte ends the
  // template there.
  const std::vector<BodyCase> cases = {
      {"CR LF lines", "A\r\nB\r\n", "A\r\nB\r\n"},
      {"lone LF lines", "A\nB\n", "A\r\nB\r\n"},
      {"mixed line ends", "A\nB\r\nC\r", "A\r\nB\r\nC\r\n"},
      {"last line without a line end", "A\r\nB", "A\r\nB\r\n"},
      {"empty lines stay", "\r\n\r\nA\r\n", "\r\n\r\nA\r\n"},
      {"blanks are not trimmed", "   A  \r\n", "   A  \r\n"},
      {"80 columns fit", c80 + "\r\n", c80 + "\r\n"},
      {"81st column continues", c81 + "\r\n", c80 + "\r\ny\r\n"},
      {"160 columns are two lines", c160 + "\r\n",
       c160.substr(0, 80) + "\r\n" + c160.substr(80) + "\r\n"},
      {"Ctrl-Z ends the template",
       "A\r\n\x1a"
       "B\r\n",
       "A\r\n"},
  };
  const std::string head = letterFor(checkPledge(), "");
  // Drops the trailing "\f\r\n", three bytes, so each case can append its own body before the form
  // feed.
  const std::string headOnly = head.substr(0, head.size() - 3);
  for (const BodyCase& c : cases) {
    EXPECT_EQ(letterFor(checkPledge(), c.templ), headOnly + c.body + "\f\r\n") << c.name;
  }
}

TEST(Letter, LongHeadLineContinuesOnTheNextPrinterLine) {
  // Wrapping applies to the generated head lines as well as the template body.
  const std::string bbs(60, 'B');
  const std::string letter = letterFor(checkPledge(), "", "Visa", bbs);
  // "  Thank you for supporting " is 27 bytes: 53 of the name fit on the line.
  EXPECT_NE(letter.find("\r\n  Thank you for supporting " + bbs.substr(0, 53) + "\r\n" +
                        bbs.substr(53) + "!\r\n"),
            std::string::npos);
}

class PrintLetterTest : public ::testing::Test {
 protected:
  // Points the printer device at a file in the scratch directory so the printed bytes can be read
  // back.
  void SetUp() override { env_.set("ALMS_LPT1", dir_ / "printer.out"); }
  static void write(const std::string& name, const std::string& bytes) {
    test::writeFile(name, bytes);
  }
  std::string printed() const { return dir_.read("printer.out"); }

  Environment env_;
  // The clock supplies the letter's date, which matches the 03-15-1994 that letterFor passes in.
  FakeClock clock_{LocalTime{1994, 3, 15, 10, 0, 0}};
  test::ScratchDir dir_{test::ScratchDir::Enter::yes};
};

TEST_F(PrintLetterTest, SendsTheCheckLetterToThePrinter) {
  write("ALMSG.LET", "Check body\r\n");
  write("CREDIT.LET", "Card body\r\n");
  printThankYouLetter(checkPledge(), "", "Harbor Light BBS", "LPT1", clock_, env_);
  // The card name plays no part in a check letter, so the empty one passed here matches the call
  // above.
  EXPECT_EQ(printed(), letterFor(checkPledge(), "Check body\r\n", ""));
}

TEST_F(PrintLetterTest, CardLetterFindsItsTemplateWhateverTheCase) {
  write("almsg.let", "Check body\r\n");
  write("Credit.Let", "Card body\n");
  printThankYouLetter(cardPledge(), "Visa", "Harbor Light BBS", "LPT1", clock_, env_);
  // Printing twice appends rather than overwrites. The template is found even though the case of
  // its name differs from CREDIT.LET, and its lone LF comes out as CR LF.
  printThankYouLetter(cardPledge(), "Visa", "Harbor Light BBS", "LPT1", clock_, env_);
  const std::string one = letterFor(cardPledge(), "Card body\r\n");
  EXPECT_EQ(printed(), one + one);
}

TEST_F(PrintLetterTest, MissingTemplateIsFileNotFound) {
  write("CREDIT.LET", "Card body\r\n");
  try {
    printThankYouLetter(checkPledge(), "", "Harbor Light BBS", "LPT1", clock_, env_);
    ADD_FAILURE() << "printed without ALMSG.LET";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::fileNotFound);
  }
  // A missing template stops the print before anything reaches the printer, so the printer file is
  // never created.
  EXPECT_FALSE(fs::exists(dir_ / "printer.out"));
}

}  // namespace
}  // namespace alms
