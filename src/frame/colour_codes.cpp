/*
 * Builds ANSI colour selections for PC colours and turns in-text colour codes into escapes. A span
 * such as "@text@" is shown in that code's colour. A preceding '*' darkens it by 8, '%' makes it
 * blink, and the pair does both. renderColourCodes returns the coloured string and a plain one
 * without the codes. pcAttribute packs a colour pair into a PC attribute byte.
 */
#include "frame/colour_codes.h"

#include <array>
#include <cstddef>

namespace alms {
namespace {

constexpr char kEsc = 27;
constexpr std::string_view kReset = "\x1b[0m";

// Bold flag and ANSI colour number for each PC foreground 0-15.
constexpr std::array<std::string_view, 16> kForeground = {
    "[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;",
    "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
constexpr std::array<std::string_view, 8> kBackground = {"40m", "44m", "42m", "46m",
                                                         "41m", "45m", "43m", "47m"};

struct ColourCode {
  char code;
  int fg;  // the bright colour; "*" takes 8 off
};
constexpr std::array<ColourCode, 7> kColourCodes = {
    {{'@', 11}, {'^', 12}, {'|', 13}, {'{', 14}, {'}', 15}, {'~', 9}, {'`', 10}}};

int codeColour(char c) {
  for (const auto& entry : kColourCodes)
    if (entry.code == c) return entry.fg;
  return -1;
}
bool isCode(char c) { return codeColour(c) >= 0; }
bool isModifier(char c) { return c == '*' || c == '%'; }
bool isModifierPair(char a, char b) { return (a == '%' && b == '*') || (a == '*' && b == '%'); }

std::string selection(int fg, int bg, bool blink, bool colourMode) {
  return blink ? blinkingColour(fg, bg, colourMode) : ansiColour(fg, bg, colourMode);
}

// The plain form drops every modifier group together with the code
// character it opens; what slides into the examined position stays.
void stripModifierGroups(std::string& plain) {
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i + 2 < plain.size() && isModifierPair(plain[i], plain[i + 1]) && isCode(plain[i + 2]))
      plain.erase(i, 3);
    if (i + 1 < plain.size() && isModifier(plain[i]) && isCode(plain[i + 1])) plain.erase(i, 2);
  }
}

void eraseFirst(std::string& text, char c) {
  auto at = text.find(c);
  if (at != std::string::npos) text.erase(at, 1);
}

}  // namespace

std::string ansiColour(int fg, int bg, bool colourMode) {
  std::string out(1, kEsc);
  // Without colour mode, every pair gives the same bright white on black.
  if (!colourMode) return out + "[1;37;40m";
  // A foreground outside 0-15 falls back to bright white, and a background outside 0-7 to black.
  out += (fg >= 0 && fg < 16) ? kForeground[static_cast<std::size_t>(fg)] : kForeground[15];
  out += (bg >= 0 && bg < 8) ? kBackground[static_cast<std::size_t>(bg)] : kBackground[0];
  return out;
}

std::string blinkingColour(int fg, int bg, bool colourMode) {
  std::string one = ansiColour(fg, bg, colourMode);
  if (fg < 8) {
    // Index 2 is the bold flag "0". For example, fg 1 on 0 turns ESC "[0;34;40m" into ESC
    // "[5;34;40m".
    one[2] = '5';
    return one;
  }
  // One attribute slot per selection: the first copy sets bold, the second
  // adds blink on top of it.
  std::string two = one + one;
  // Each copy is 10 bytes, so index 12 is the second copy's bold flag. For example, fg 12 gives
  // ESC "[1;31;40m" ESC "[5;31;40m".
  two[12] = '5';
  return two;
}

uint8_t pcAttribute(int fg, int bg) {
  // Bit 16 of fg becomes the blink bit 128. For example, fg 28 (16 + 12) on bg 0 gives 128 + 12 =
  // 0x8C.
  return static_cast<uint8_t>(((fg & 16) * 8 + (bg & 15) * 16 + (fg & 15)) & 0xFF);
}

ColouredText renderColourCodes(std::string_view text, int fg, int bg, bool blink, bool colourCodes,
                               bool skipColourCodes, bool colourMode) {
  const std::string own = selection(fg, bg, blink, colourMode);
  ColouredText out{own + std::string(text), std::string(text)};

  // Modifier groups leave the plain form only when the text holds a '*' or '%'.
  if (colourCodes && text.find_first_of("*%") != std::string_view::npos)
    stripModifierGroups(out.plain);

  // When codes are skipped, the coloured text keeps its code characters as typed.
  if (!colourCodes || skipColourCodes) return out;

  std::string& coloured = out.coloured;
  for (std::size_t i = 0; i < coloured.size(); ++i) {
    const char code = coloured[i];
    if (!isCode(code)) continue;
    // A code character with no later twin is left as ordinary text.
    const std::size_t close = coloured.find(code, i + 1);
    if (close == std::string::npos) continue;

    std::size_t start = i;
    bool dark = false, blinking = false;
    // A '%' and '*' pair, in either order, means dark and blinking. For example, "%*{x{" shows x
    // in colour 14 - 8 = 6, blinking.
    if (i >= 2 && isModifierPair(coloured[i - 2], coloured[i - 1])) {
      start = i - 2;
      dark = blinking = true;
    } else if (i >= 1 && isModifier(coloured[i - 1])) {
      start = i - 1;
      dark = coloured[i - 1] == '*';
      blinking = coloured[i - 1] == '%';
    }
    // For example, '@' gives 11, or 3 after '*'.
    const int codeFg = codeColour(code) - (dark ? 8 : 0);

    std::string rewritten = coloured.substr(0, start);
    rewritten += kReset;
    rewritten += selection(codeFg, bg, blinking, colourMode);
    rewritten += coloured.substr(i + 1, close - i - 1);
    rewritten += kReset;
    // After the span, a reset and the text's own selection make the rest of the text continue in
    // fg on bg.
    rewritten += own;
    rewritten += coloured.substr(close + 1);
    coloured = std::move(rewritten);

    // The pair's two code characters are dropped from the plain form.
    eraseFirst(out.plain, code);
    eraseFirst(out.plain, code);
  }
  return out;
}

}  // namespace alms
