#pragma once
// Byte-text helpers shared by every layer. Text is code page 437 bytes held
// in std::string; nothing here knows about locales.
#include <cstdint>
#include <string>
#include <string_view>

namespace alms {

// " 53 " for 53, "-1 " for -1: the form numbers take in files and on screen.
std::string numberText(long value);
// "53", "-1": the form numbers take in text drop files.
std::string plainNumber(long value);
// " 53", "-1": a leading blank when not negative, no trailing blank.
std::string signedNumber(long value);

// The decimal number at the start of the text (blanks skipped, optional sign,
// digits, optional fraction and exponent); 0 when there is none.
double readDecimal(std::string_view text);
// Round half to even, then range-check; out of range throws Failure(6).
int16_t toInt16(double value);
int32_t toInt32(double value);
// The nearest value a 16-bit field holds: sums of minutes stop at the
// field's ends instead of wrapping around.
int16_t clampToInt16(int64_t value);
// readDecimal followed by the range-checked rounding.
int16_t readInt16(std::string_view text);
int32_t readInt32(std::string_view text);

// a-z to A-Z only; every other byte unchanged.
std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);
// Blanks (byte 32) only.
std::string trimBlanks(std::string_view text);
std::string trimLeftBlanks(std::string_view text);
std::string trimRightBlanks(std::string_view text);

// Unsigned byte-by-byte comparison; a proper prefix is the smaller.
int compareBytes(std::string_view a, std::string_view b);

}  // namespace alms
