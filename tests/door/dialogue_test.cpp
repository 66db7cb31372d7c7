/*
 * Checks the door's dialogue helpers with tables of typed input: which pledge amounts are
 * accepted, which count as money pledged, the line logged for a pledge that was not stored, and
 * how an answer is normalised before it is kept.
 */
#include "door/dialogue.h"

#include <gtest/gtest.h>

#include <utility>

namespace alms {
namespace {

TEST(Amount, AcceptsOneToThreeDigitsOnly) {
  struct Case {
    const char* amount;
    bool valid;
  };
  // Only one to three digits pass, with zero and leading zeros included; a fourth digit, a sign, a
  // point, a dollar sign or a trailing blank each fail.
  const Case cases[] = {{"5", true},   {"05", true},   {"90", true},  {"999", true},
                        {"0", true},   {"00", true},   {"", false},   {"1000", false},
                        {"$5", false}, {"5.0", false}, {"5 ", false}, {"-5", false},
                        {"-1", false}, {"1a", false}};
  for (const Case& c : cases) EXPECT_EQ(isValidAmount(c.amount), c.valid) << c.amount;
}

// Every spelling of nothing is refused as "0" is: no record, no letter.
TEST(IsPledgeOfMoney, ZeroInAnySpellingIsNoPledge) {
  const std::pair<const char*, bool> cases[] = {{"0", false},  {"00", false}, {"000", false},
                                                {"", false},   {"1", true},   {"01", true},
                                                {"005", true}, {"100", true}, {"999", true}};
  for (const auto& [amount, pledged] : cases) EXPECT_EQ(isPledgeOfMoney(amount), pledged) << amount;
}

TEST(UnstoredPledgeLine, NamesDonorAndAmountNeverTheCard) {
  DonorRecord pledge;
  pledge.firstName = "JANE";
  pledge.lastName = "DONOR";
  pledge.amountPledged = "50";
  pledge.cardNumber = "5500-0000-0000-0004";
  // The card number is set so that the expected line shows it left out: the line holds the name,
  // then the amount with cents added, then the date and time.
  EXPECT_EQ(unstoredPledgeLine(pledge, LocalTime{2026, 12, 13, 6, 5, 9}),
            "Lintel: PLEDGE NOT STORED: JANE DONOR $50.00 ON 12-13-2026 AT 06:05:09\r\n");
}

TEST(StoredAnswer, UpperCasesLettersOnlyAndReplacesDoubleQuotes) {
  EXPECT_EQ(storedAnswer("john o\"neil"), "JOHN O'NEIL");
  EXPECT_EQ(storedAnswer("12 main st., apt #4"), "12 MAIN ST., APT #4");
  EXPECT_EQ(storedAnswer("\x82t\xe9"), "\x82T\xe9");  // CP437 bytes stay as typed
  EXPECT_EQ(storedAnswer("n"), "N");
}

}  // namespace
}  // namespace alms
