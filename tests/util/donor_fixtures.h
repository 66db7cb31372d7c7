#pragma once
// Donor records for the utility's tests.
#include <string>

#include "donorfile/donor_record.h"

namespace alms::test {

// A check pledge of $25 with nothing received yet.
inline DonorRecord checkPledge(std::string first = "JOHN", std::string last = "DOE") {
  return {kRecordMark,
          "09:15:02",
          "12-10-1994",
          std::move(first),
          std::move(last),
          "1 MAIN ST",
          "DOVER",
          "NH",
          "03820",
          "603-555-0100",
          "",
          "",
          "",
          "25",
          "00/00",
          "0",
          "?",
          ""};
}

// A Visa pledge of $50, $20 received.
inline DonorRecord cardPledge(std::string first = "MARY", std::string last = "ROE") {
  return {kRecordMark,
          "10:00:00",
          "12-11-1994",
          std::move(first),
          std::move(last),
          "2 ELM ST, APT 3",
          "KEENE",
          "NH",
          "03431",
          "603-555-0199",
          "V",
          "12/96",
          "4111-1111-1111-1111",
          "50",
          "12/95",
          "20",
          "PAID IN PART",
          "MARY ROE"};
}

}  // namespace alms::test
