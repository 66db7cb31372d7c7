/*
 * Holds one pledge as 18 strings in the donor file's field order, with the field counts of both
 * layouts and kRecordMark, 40 asterisks, as the record mark.
 */
#pragma once
// One pledge: 18 text fields in file order.
#include <array>
#include <string>

namespace alms {

struct DonorRecord {
  std::string mark, time, date, firstName, lastName, address, city, state, zip, phone;
  std::string cardType, cardExpiry, cardNumber, amountPledged, bbsExpiry, amountReceived;
  std::string memo, cardHolder;
  bool operator==(const DonorRecord&) const = default;
};

inline constexpr int kDonorFields = 18;
inline constexpr int kVersion1Fields = 14;
inline const std::string kRecordMark(40, '*');

}  // namespace alms
