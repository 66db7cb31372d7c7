/*
 * Checks errorMessage, which gives the text for a listed error number and "Undefined error" for
 * the others tried, and errorLogLine, which formats one CRLF-ended line with the error number,
 * location, month-day-year date and time.
 */
#include "platform/error_log.h"

#include <gtest/gtest.h>

namespace alms {
namespace {

TEST(ErrorMessage, TableAndUndefined) {
  struct Case {
    int number;
    const char* message;
  } cases[] = {
      {1, "Undefined error"},         {5, "Illegal Function Call"}, {24, "Device Timeout"},
      {53, "File not found"},         {57, "Device I/O Error"},     {62, "Input Past End"},
      {75, "Path/File access error"}, {76, "Path not found"},       {0, "Undefined error"},
      {8, "Undefined error"},         {99, "Undefined error"},      {-53, "Undefined error"}};
  for (const auto& c : cases) EXPECT_EQ(errorMessage(c.number), c.message) << c.number;
}

// A positive number gets a blank where a minus sign would go, so " 53" and "-1" take the same
// width.
TEST(ErrorLogLine, NumbersTakeTheirBlanks) {
  EXPECT_EQ(errorLogLine(53, 0, LocalTime{1994, 12, 10, 9, 15, 2}),
            "Lintel: ERROR #  53  in Line 0  ON 12-10-1994 AT 09:15:02\r\n");
  EXPECT_EQ(errorLogLine(-1, 120, LocalTime{2024, 1, 2, 23, 5, 9}),
            "Lintel: ERROR # -1  in Line 120  ON 01-02-2024 AT 23:05:09\r\n");
}

}  // namespace
}  // namespace alms
