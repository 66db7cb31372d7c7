#pragma once
// How a text is shown: its colours and what putText does with it on the way.
namespace alms {

// A PC colour pair: foreground 0-15 (above 15 blinks), background 0-7.
struct Colour {
  int fg = 15, bg = 0;
  bool operator==(const Colour&) const = default;
};

enum class LetterCase { asWritten, upper, lower };

// The in-text colour codes (@ ^ | { } ~ `): plain characters, colour
// selections, or the caller's own typing echoed back, where a code is shown
// as typed.
enum class ColourCodes { off, on, echoed };

struct TextStyle {
  int fg = 15, bg = 0;
  bool blink = false;
  bool beep = false;  // a bell to the caller after the text
  bool centre = false;
  LetterCase letterCase = LetterCase::asWritten;
  ColourCodes colourCodes = ColourCodes::off;

  static TextStyle of(Colour c) { return TextStyle{.fg = c.fg, .bg = c.bg}; }
  bool operator==(const TextStyle&) const = default;
};

}  // namespace alms
