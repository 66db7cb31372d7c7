/*
 * Checks the money fields from doubles and from whole cents by tables. A field is at least eight
 * characters, right-aligned, with thousands commas and two decimals. A value too wide for eight
 * gets a leading "%" and its full text. The dollar forms put "$" in front of that same field.
 */
#include "common/money_format.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace alms {
namespace {

TEST(MoneyFormat, Table) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.125 rounds up to 0.13, 999.999 carries into 1,000.00, and -0.001 rounds to 0.00 with no
  // minus sign.
  const Case cases[] = {
      {1234.5, "1,234.50"},    {25, "   25.00"},
      {-25, "  -25.00"},       {5, "    5.00"},
      {0, "    0.00"},         {0.125, "    0.13"},
      {999.999, "1,000.00"},   {99999.99, "%99,999.99"},
      {-1234.5, "%-1,234.50"}, {1234567, "%1,234,567.00"},
      {-0.001, "    0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(moneyFormat(c.value), c.text) << c.value;
}

TEST(MoneyFormat, DollarFieldIsADollarSignBeforeTheField) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1234.5, "$1,234.50"},
      {25, "$   25.00"},
      {-25, "$  -25.00"},
      {123456.78, "$%123,456.78"},
  };
  for (const Case& c : cases) EXPECT_EQ(dollarFormat(c.value), c.text) << c.value;
}

TEST(MoneyFormat, WholeCentsGiveTheSameFieldExactly) {
  struct Case {
    int64_t cents;
    const char* field;
  };
  const Case cases[] = {
      {123450, "1,234.50"}, {-2500, "  -25.00"},       {1, "    0.01"},
      {-1, "   -0.01"},     {99999999, "%999,999.99"}, {INT64_MIN, "%-92,233,720,368,547,758.08"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(moneyFormatCents(c.cents), c.field) << c.cents;
    EXPECT_EQ(dollarFormatCents(c.cents), std::string("$") + c.field) << c.cents;
  }
}

}  // namespace
}  // namespace alms
