#include "common/money_format.h"

#include <gtest/gtest.h>

namespace alms {
namespace {

TEST(MoneyFormat, Table) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1234.5, "1,234.50"},   {25, "   25.00"},     {-25, "  -25.00"},   {5, "    5.00"},
      {0, "    0.00"},        {0.125, "    0.13"},  {999.999, "1,000.00"},
      {99999.99, "%99,999.99"}, {-1234.5, "%-1,234.50"}, {1234567, "%1,234,567.00"},
      {-0.001, "    0.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(moneyFormat(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace alms
