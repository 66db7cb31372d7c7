// The dialogue's branches, each driven by a key script in a local session
// and judged by what reaches the donor file and the printer: a key taken by
// the wrong prompt shows up there as a shifted or missing field.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "door/dialogue.h"
#include "frame/frame_fixture.h"
#include "platform/failure.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

using test::readFile;
using test::writeFile;

// Title, price list (stopped by a key), yes, the seven details, correct.
constexpr const char* kToPayment =
    "\r \ry"
    "ann\rlee\r2 elm\rkeene\rnh\r03431\r555\r"
    "y";
// Price list again, the amount, address and closing pages.
std::string amountThenEnd(const std::string& amount) { return " \r" + amount + "\r\r\r"; }

// The card fields and the amount as they stand in the record, fields 11 to 14.
std::string cardFields(const char* type, const char* expiry, const char* number,
                       const char* amount) {
  auto q = [](const char* t) { return "\"" + std::string(t) + "\"\r\n"; };
  return q(type) + q(expiry) + q(number) + q(amount);
}

struct PathCase {
  const char* name;
  const char* cardOptions;  // items 1 to 5: cards, Visa, MasterCard, Discover, Amex
  std::string keys;
  std::string recordPart;  // "" when no record may be written
  std::string letterPart;  // "" when no letter may be printed
};

class DialoguePaths : public ::testing::TestWithParam<PathCase> {
 protected:
  void SetUp() override {
    writeFile("ALMSG.LET", "Check body.\r\n");
    writeFile("CREDIT.LET", "Card body.\r\n");
    writeFile("PRICEG", "Prices\r\n");
    f_.env.set("ALMS_LPT1", dir_ / "printer.out");
    f_.fw.commandLine = parseCommandLine("ALMSG.CFG LOCAL");
  }
  void run(const PathCase& c) {
    writeFile("ALMSG.CFG", std::string("DOOR.SYS\r\nTest BBS\r\nDana\r\nReyes\r\n0\r\n") +
                               c.cardOptions + "1\r\nLPT1\r\n");
    for (unsigned char k : c.keys) f_.keys->pushKey(k);
    try {
      runDonationDoor(f_.fw);
    } catch (const ProgramExit&) {
    }
  }

  test::FrameFixture f_;
  test::ScratchDir dir_{test::ScratchDir::Enter::yes};
};

TEST_P(DialoguePaths, RecordAndLetter) {
  const PathCase& c = GetParam();
  run(c);
  const std::string donor = readFile("donor.dat");
  if (c.recordPart.empty()) {
    EXPECT_EQ(donor, "") << c.name;
  } else {
    EXPECT_NE(donor.find(c.recordPart), std::string::npos) << c.name << "\n" << donor;
  }
  const std::string letter = readFile(dir_ / "printer.out");
  if (c.letterPart.empty()) {
    EXPECT_EQ(letter, "") << c.name;
  } else {
    EXPECT_NE(letter.find(c.letterPart), std::string::npos) << c.name << "\n" << letter;
  }
}

const std::string kCheckLine =
    "  Your method of payment will be with a personal check or money order.\r\n";

INSTANTIATE_TEST_SUITE_P(
    Branches, DialoguePaths,
    ::testing::Values(
        // A lone "n" turns the card question off: straight to the check page.
        PathCase{"cards n", "n\r\nY\r\nY\r\nY\r\nY\r\n",
                 std::string(kToPayment) + "\r" + amountThenEnd("7"), cardFields("", "", "", "7"),
                 kCheckLine},
        // "NO" is not a lone N: the question is asked, and "n" answers it.
        PathCase{"cards NO", "NO\r\nY\r\nY\r\nY\r\nY\r\n",
                 std::string(kToPayment) + "n\r" + amountThenEnd("7"), cardFields("", "", "", "7"),
                 kCheckLine},
        // Visa hidden from the menu ("y" is not "Y") is still taken when typed.
        PathCase{"hidden visa", "Y\r\ny\r\nY\r\nY\r\nY\r\n",
                 std::string(kToPayment) + "y" + "v\r\r" + "bo\r" + "4111\r" + "01/99" + "y" +
                     amountThenEnd("12"),
                 cardFields("V", "01/99", "4111", "12"),
                 "  Your method of payment is with Visa # 4111\r\n"},
        // No card listed at all: the menu still asks for a selection.
        PathCase{"no card listed", "Y\r\nN\r\nN\r\nN\r\nN\r\n",
                 std::string(kToPayment) + "y" + "d\r\r" + "bo\r" + "6011\r" + "02/99" + "y" +
                     amountThenEnd("12"),
                 cardFields("D", "02/99", "6011", "12"), "is with Discover Card # 6011\r\n"},
        // "X" is stored as typed; the card name stays empty on the first visit.
        PathCase{"unknown card", "Y\r\nY\r\nY\r\nY\r\nY\r\n",
                 std::string(kToPayment) + "y" + "x\r\r" + "bo\r" + "5\r" + "03/99" + "y" +
                     amountThenEnd("9"),
                 cardFields("X", "03/99", "5", "9"), "  Your method of payment is with  # 5\r\n"},
        // Back from the card page: the new choice replaces type, name and details.
        PathCase{"back to the menu", "Y\r\nY\r\nY\r\nY\r\nY\r\n",
                 std::string(kToPayment) + "y" + "v\r\r" + "bo\r" + "4111\r" + "01/99" + "n" +
                     "m\r\r" + "al\r" + "5500\r" + "04/99" + "y" + amountThenEnd("20"),
                 cardFields("M", "04/99", "5500", "20"), "is with MasterCard # 5500\r\n"},
        // Back, then a selection that names no card: the name chosen before stays.
        PathCase{"back then unknown", "Y\r\nY\r\nY\r\nY\r\nY\r\n",
                 std::string(kToPayment) + "y" + "a\r\r" + "bo\r" + "37\r" + "01/99" + "n" +
                     "z\r\r" + "al\r" + "38\r" + "05/99" + "y" + amountThenEnd("30"),
                 cardFields("Z", "05/99", "38", "30"), "is with American Express # 38\r\n"},
        // Details said wrong: all seven are asked again and the second set is kept.
        PathCase{
            "details again", "n\r\nY\r\nY\r\nY\r\nY\r\n",
            std::string("\r \ry") + "a\rb\rc\rd\re\rf\rg\r" + "n" +
                "ann\rlee\r2 elm\rkeene\rnh\r03431\r555\r" + "y" + "\r" + amountThenEnd("8"),
            "\"ANN\"\r\n\"LEE\"\r\n\"2 ELM\"\r\n\"KEENE\"\r\n\"NH\"\r\n\"03431\"\r\n\"555\"\r\n",
            "  ANN LEE\r\n"},
        // An amount of 0 runs through every page but records nothing.
        PathCase{"amount 0", "n\r\nY\r\nY\r\nY\r\nY\r\n",
                 std::string(kToPayment) + "\r" + amountThenEnd("0"), "", ""},
        // Zero in any spelling pledges nothing, as "0" does.
        PathCase{"amount 00", "n\r\nY\r\nY\r\nY\r\nY\r\n",
                 std::string(kToPayment) + "\r" + amountThenEnd("00"), "", ""},
        PathCase{"amount 000", "n\r\nY\r\nY\r\nY\r\nY\r\n",
                 std::string(kToPayment) + "\r" + amountThenEnd("000"), "", ""},
        // Leading zeros of a real amount stay as typed.
        PathCase{"amount 005", "n\r\nY\r\nY\r\nY\r\nY\r\n",
                 std::string(kToPayment) + "\r" + amountThenEnd("005"),
                 cardFields("", "", "", "005"), "$005.00"}),
    [](const ::testing::TestParamInfo<PathCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

}  // namespace
}  // namespace alms
