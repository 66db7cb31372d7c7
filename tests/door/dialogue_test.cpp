#include "door/dialogue.h"

#include <gtest/gtest.h>

namespace alms {
namespace {

TEST(Amount, AcceptsOneToThreeDigitsOnly) {
  struct Case {
    const char* amount;
    bool valid;
  };
  const Case cases[] = {{"5", true},    {"05", true},  {"90", true},  {"999", true},
                        {"0", true},    {"00", true},  {"", false},   {"1000", false},
                        {"$5", false},  {"5.0", false}, {"5 ", false}, {"-5", false},
                        {"-1", false},  {"1a", false}};
  for (const Case& c : cases) EXPECT_EQ(isValidAmount(c.amount), c.valid) << c.amount;
}

TEST(StoredAnswer, UpperCasesLettersOnlyAndReplacesDoubleQuotes) {
  EXPECT_EQ(storedAnswer("john o\"neil"), "JOHN O'NEIL");
  EXPECT_EQ(storedAnswer("12 main st., apt #4"), "12 MAIN ST., APT #4");
  EXPECT_EQ(storedAnswer("\x82t\xe9"), "\x82T\xe9");  // CP437 bytes stay as typed
  EXPECT_EQ(storedAnswer("n"), "N");
}

}  // namespace
}  // namespace alms
