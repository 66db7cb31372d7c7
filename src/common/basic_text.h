#pragma once
// Byte-text helpers shared by every layer. Text is code page 437 bytes held
// in std::string; nothing here knows about locales.
#include <cstdint>
#include <string>
#include <string_view>

// The number forms and letter case live one layer down, shared with the
// error log and the DOS names.
#include "platform/ascii_case.h"
#include "platform/number_text.h"

namespace alms {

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

// Blanks (byte 32) only.
std::string trimBlanks(std::string_view text);
std::string trimLeftBlanks(std::string_view text);
std::string trimRightBlanks(std::string_view text);

// Unsigned byte-by-byte comparison; a proper prefix is the smaller.
int compareBytes(std::string_view a, std::string_view b);

}  // namespace alms
