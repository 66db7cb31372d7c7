/*
 * Builds each form on the plain decimal text: signedNumber prefixes a blank unless negative, and
 * numberText then appends one.
 */
#include "platform/number_text.h"

namespace alms {

std::string plainNumber(long value) { return std::to_string(value); }

std::string signedNumber(long value) {
  return value < 0 ? plainNumber(value) : " " + plainNumber(value);
}

std::string numberText(long value) { return signedNumber(value) + " "; }

}  // namespace alms
