#pragma once
// The donor file converter: a donor file of the previous layout (14 fields a
// record) is rewritten in the current one (18), keeping a byte copy of the
// old file as "donor.bak".
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace alms {

struct Conversion {
  enum class Outcome {
    converted,      // bytes holds the new file
    missing,        // no donor file in this directory
    empty,          // no record at all
    currentLayout,  // already converted: converting again would scramble it
    cutShort,       // the data ends inside a record
  };
  Outcome outcome = Outcome::empty;
  std::size_t recordCount = 0;  // records converted; for cutShort the record cut short
  std::size_t fieldsRead = 0;   // cutShort: fields of that record present
  std::string bytes;
  bool operator==(const Conversion&) const = default;
};

// The four fields every converted record gains.
inline constexpr std::string_view kConvertedBbsExpiry = "00/00";
inline constexpr std::string_view kConvertedReceived = "0";
inline constexpr std::string_view kConvertedMemo = "?";
inline constexpr std::string_view kConvertedCardHolder = "Previous Version";

// Converts file contents; pure.
Conversion convertVersion1(std::string bytes);

// Why a conversion did not happen, as one line naming the file; empty for
// a converted file.
std::string conversionProblem(const Conversion& conversion);

// The whole job in the current directory: "DONOR.DAT" (found without regard
// to case) is read, "donor.bak" written as its byte copy, the converted file
// written to "Donor.TMP", synced and renamed over the donor file. Nothing is
// changed unless the conversion succeeds. Failures of the disk throw Failure.
Conversion convertDonorFile(const Environment& env);

}  // namespace alms
