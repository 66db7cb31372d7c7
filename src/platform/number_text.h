#pragma once
// Numbers as text in the forms the files, the screens and the error log
// share: the sign's place kept blank for a number that is not negative.
#include <string>

namespace alms {

// " 53 " for 53, "-1 " for -1: the form numbers take in files and on screen.
std::string numberText(long value);
// "53", "-1": the form numbers take in text drop files.
std::string plainNumber(long value);
// " 53", "-1": a leading blank when not negative, no trailing blank.
std::string signedNumber(long value);

}  // namespace alms
