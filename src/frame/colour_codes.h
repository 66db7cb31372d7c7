#pragma once
// ANSI colour selections and the in-text colour codes (@ ^ | { } ~ `).
#include <cstdint>
#include <string>
#include <string_view>

namespace alms {

// The 10-byte selection ESC "[b;ff;bbm" for fg 0-15 on bg 0-7; bright white
// on black when colourMode is off.
std::string ansiColour(int fg, int bg, bool colourMode);
// The selection changed to blink: fg 0-7 "0" -> "5"; fg 8+ doubled with the
// second copy's "1" -> "5".
std::string blinkingColour(int fg, int bg, bool colourMode);

// The PC text attribute of a colour pair; fg above 15 blinks (fg 28 is
// blinking bright red).
uint8_t pcAttribute(int fg, int bg);

struct ColouredText {
  std::string coloured;  // selections + text, codes replaced by escapes
  std::string plain;     // text without code characters and modifiers
  bool operator==(const ColouredText&) const = default;
};
// The coloured and plain forms of a text, as putText builds them.
ColouredText renderColourCodes(std::string_view text, int fg, int bg, bool blink, bool colourCodes,
                               bool skipColourCodes, bool colourMode);

}  // namespace alms
