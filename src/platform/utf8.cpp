#include "platform/utf8.h"

namespace alms {

namespace {

struct LeadForm {
  uint8_t firstLead, lastLead;
  size_t length;
  uint8_t leadBits;               // mask of the code point's bits in the lead byte
  uint8_t secondLow, secondHigh;  // the range the second byte must be in
};

// The well-formed sequences: the second byte's range is narrowed after E0,
// ED, F0 and F4 to keep out overlong forms, surrogates and values past
// U+10FFFF; every later byte is 80-BF.
constexpr LeadForm kLeadForms[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0x0F, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x0F, 0x80, 0xBF}, {0xED, 0xED, 3, 0x0F, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x0F, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x07, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x07, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x07, 0x80, 0x8F},
};

bool inRange(uint8_t b, uint8_t low, uint8_t high) { return b >= low && b <= high; }

}  // namespace

Utf8Sequence scanUtf8(std::string_view bytes) {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  if (lead < 0x80) return {Utf8Sequence::Kind::character, lead, 1};
  const LeadForm* form = nullptr;
  for (const LeadForm& f : kLeadForms) {
    if (inRange(lead, f.firstLead, f.lastLead)) form = &f;
  }
  // A stray continuation byte, C0, C1 or F5-FF.
  if (form == nullptr) return {Utf8Sequence::Kind::malformed, 0, 1};
  char32_t codePoint = lead & form->leadBits;
  for (size_t i = 1; i < form->length; ++i) {
    if (i >= bytes.size()) return {Utf8Sequence::Kind::partial, 0, i};
    const auto b = static_cast<uint8_t>(bytes[i]);
    const bool fits =
        i == 1 ? inRange(b, form->secondLow, form->secondHigh) : inRange(b, 0x80, 0xBF);
    if (!fits) return {Utf8Sequence::Kind::malformed, 0, i};
    codePoint = (codePoint << 6) | (b & 0x3F);
  }
  return {Utf8Sequence::Kind::character, codePoint, form->length};
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace alms
