/*
 * Writes every text twice, once to the local console device and once to the caller over the serial
 * service, while tracking one cursor kept within rows 1-23 and columns 1-80. putText and putLine
 * both go through write: it applies letter case, renders colour codes, clamps and optionally
 * centres the cursor, then positions by ANSI escape only for ANSI callers. drawBox, clearToEol and
 * the shadow are built from putText calls, so they move the same cursor. A local-only session
 * sends nothing to the caller, and each send takes the carrier event.
 */
#include "frame/output.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/basic_text.h"
#include "frame/carrier_loss.h"
#include "frame/colour_codes.h"
#include "frame/console.h"

namespace alms {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kReset = "\x1b[0m";
constexpr int kLastRow = 23;  // rows 24-25 are the sysop's status line
constexpr int kLastCol = 80;

struct BoxPieces {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, vertical, horizontal, beforeTitle, afterTitle;
};
// Styles 1-4; any other style draws the frame in blanks.
constexpr std::array<BoxPieces, 5> kBoxStyles = {{
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
    {218, 191, 192, 217, 179, 196, 180, 195},
    {201, 187, 200, 188, 186, 205, 181, 198},
    {214, 183, 211, 189, 186, 196, 180, 195},
    {213, 184, 212, 190, 179, 205, 181, 198},
}};

const BoxPieces& boxPieces(int style) {
  // Style 0, negative styles and styles above 4 all select the blank first row.
  return kBoxStyles[(style >= 1 && style <= 4) ? static_cast<std::size_t>(style) : 0];
}

std::string repeated(uint8_t c, int count) {
  // A negative count, as in a box narrower than its two corners, gives an empty string.
  return std::string(static_cast<std::size_t>(std::max(0, count)), static_cast<char>(c));
}
std::string piece(uint8_t c) { return std::string(1, static_cast<char>(c)); }

// Background colours above 7 fold back onto 0-7; 32 and above is black.
int foldBackground(int bg) {
  // For example 13 becomes 5, 20 becomes 4, 29 becomes 5 and 40 becomes 0; negative values pass
  // through unchanged.
  if (bg >= 8 && bg <= 15) return bg - 8;
  if (bg >= 16 && bg <= 23) return bg - 16;
  if (bg >= 24 && bg <= 31) return bg - 24;
  if (bg >= 32) return 0;
  return bg;
}

}  // namespace

std::string Output::putText(std::string_view text, const TextStyle& style, Position at) {
  return write(text, style, at, false);
}

std::string Output::putLine(std::string_view text, const TextStyle& style, Position at) {
  return write(text, style, at, true);
}

std::string Output::write(std::string_view text, const TextStyle& style, Position at,
                          bool lineEnd) {
  const CallerSession& s = session_;

  if (at.row != 0) row_ = at.row;
  if (at.col != 0) col_ = at.col;
  std::string converted = style.letterCase == LetterCase::upper   ? upperAscii(text)
                          : style.letterCase == LetterCase::lower ? lowerAscii(text)
                                                                  : std::string(text);

  const ColouredText forms = renderColourCodes(
      converted, style.fg, style.bg, style.blink, style.colourCodes != ColourCodes::off,
      style.colourCodes == ColourCodes::echoed, s.colourMode);

  // Clamping comes after the explicit position is taken, so a row of 30 or 0 set earlier ends at
  // 23 or 1.
  row_ = std::clamp(row_, 1, kLastRow);
  col_ = std::clamp(col_, 1, kLastCol);

  const int plainLength = static_cast<int>(forms.plain.size());
  // A 20-character plain text starts at column (80-20)/2 = 30; a 79-character text gives a
  // difference of 1 and starts at column 1; text longer than 80 is not centred.
  if (style.centre && plainLength <= kLastCol)
    col_ = kLastCol - plainLength > 1 ? (kLastCol - plainLength) / 2 : 1;

  std::string out;
  if (s.ansiMode) {
    out = "\x1b[" + std::to_string(row_) + ";" + std::to_string(col_) + "f";
    // An empty text only places the cursor: no colour is selected for it.
    if (!converted.empty()) out += s.colourMode ? forms.coloured : forms.plain;
    out += kReset;
  } else {
    out = forms.plain;
  }

  local_.screen().moveCursor(row_, col_);
  local_.writeDevice(out);
  // The bell is added only after the local write, so only the caller's copy carries it.
  if (style.beep) out += '\a';
  sendToCaller(out);

  // The column moves by the plain length, without colour codes, and stops at 80 even when the text
  // ran past it.
  col_ = std::min(col_ + plainLength, kLastCol);
  if (lineEnd) newLines(1);

  local_.screen().setAttribute(0x0F);
  local_.refresh();
  return converted;
}

void Output::newLines(int count, CallerScroll scroll) {
  if (count < 1) return;
  for (int i = 0; i < count; ++i) {
    sendToCaller(kLineEnd);
    writeLocal(kLineEnd);
    ++row_;
    // The row stays at 23 once the screen is full; with pending, the caller gets a second line end
    // here.
    if (row_ > kLastRow) {
      if (scroll == CallerScroll::pending) sendToCaller(kLineEnd);
      row_ = kLastRow;
    }
  }
  col_ = 1;
}

void Output::clearScreen(int bg) {
  row_ = 1;
  col_ = 1;
  // ESC[2J homes the cursor on a DOS ANSI driver but not on a VT100-style
  // terminal (xterm, PuTTY, most telnet clients): ESC[H homes it on both.
  const std::string clear =
      ansiColour(15, foldBackground(bg), session_.colourMode) + "\x1b[2J\x1b[H";

  sendToCaller(session_.ansiMode ? std::string_view(clear) : std::string_view("\f"));
  local_.screen().moveCursor(1, 1);
  writeLocal(clear + std::string(kLineEnd));
  // The local clear erased the status line; the session clock runs whether
  // or not it is drawn.
  console_.refreshStatus();
}

void Output::clearToEol(Position at, int bg) {
  const int row = at.row, col = at.col;
  // An off-screen position does nothing, and the cursor is left as it was.
  if (row < 1 || row > kLastRow || col < 1 || col > kLastCol) return;
  const int keptRow = row_, keptCol = col_;
  const std::string clear = ansiColour(15, bg, session_.colourMode) + "\x1b[0K";

  // No line end here: on row 23 it would scroll the local copy alone.
  local_.screen().moveCursor(row, col);
  writeLocal(clear);
  if (!session_.localOnly && session_.ansiMode) {
    // An empty putText only moves the caller's cursor there, so the clear that follows starts at
    // that spot.
    putText("", {}, at);
    sendToCaller(clear);
  }
  // Restoring the kept cursor sends a position escape back, so the caller's cursor returns to
  // where the text was before the clear.
  putText("", {}, {keptRow, keptCol});
  moveLocalCursor(row_, col_);
}

void Output::drawBox(Position topLeft, Position bottomRight, const BoxStyle& style,
                     std::string_view title) {
  const int top = topLeft.row, left = topLeft.col, bottom = bottomRight.row,
            right = bottomRight.col;
  const BoxPieces& p = boxPieces(style.frame);
  const int w = right - left - 1;
  // The title must leave 4 spare columns, so a width of 20 allows titles of up to 16 characters.
  const bool titled = !title.empty() && static_cast<int>(title.size()) <= w - 4;

  auto border = [&](const std::string& text, Position at) {
    putText(text, TextStyle::of(style.border), at);
  };
  // The shadow repaints what the local screen holds there, darkened, in the
  // colour of the last cell read; cells off the caller's area are left out.
  auto shade = [&](int row, int fromCol, int toCol) {
    toCol = std::min(toCol, kLastCol);
    if (row > kLastRow || fromCol > toCol) return;
    std::string chars;
    int lastFg = 0;
    for (int c = fromCol; c <= toCol; ++c) {
      const Cell cell = local_.screen().cell(row, c);
      chars += static_cast<char>(cell.ch);
      lastFg = cell.attr & 0x0F;
    }
    // A foreground of 9 or above is darkened by 8 (14 becomes 6); anything lower becomes 8.
    putText(chars, {.fg = lastFg >= 9 ? lastFg - 8 : 8}, {row, fromCol});
  };

  if (!titled) {
    border(piece(p.topLeft) + repeated(p.horizontal, w) + piece(p.topRight), topLeft);
  } else {
    const std::string t = " " + std::string(title) + " ";
    const int spare = w - static_cast<int>(t.size());
    // With w=20 and title "MENU", the padded title is 6, spare is 14 and u is 6: corner, 6, piece,
    // title, piece, 6, corner spans 22 = w+2; an odd spare gives the right run u+1.
    const int u = spare / 2 - 1;
    border(piece(p.topLeft) + repeated(p.horizontal, u) + piece(p.beforeTitle), topLeft);
    putText(t, TextStyle::of(style.title));
    border(piece(p.afterTitle) + repeated(p.horizontal, spare % 2 != 0 ? u + 1 : u) +
               piece(p.topRight),
           {});
  }

  for (int row = top + 1; row <= bottom - 1; ++row) {
    border(piece(p.vertical), {row, left});
    // The fill follows the left edge at the cursor, so its w characters end just before the right
    // edge.
    if (style.fill) putText(repeated(style.fillChar, w), TextStyle::of(*style.fill));
    border(piece(p.vertical), {row, right});
    if (style.shadow) shade(row, right + 1, right + 2);
  }

  border(piece(p.bottomLeft) + repeated(p.horizontal, w) + piece(p.bottomRight), {bottom, left});
  if (style.shadow) {
    shade(bottom, right + 1, right + 2);
    // The bottom shadow row starts two columns in and runs to the same right column as the side
    // shadow.
    shade(bottom + 1, left + 2, right + 2);
  }

  // The local screen is left in the fill colour after the box.
  if (style.fill) local_.screen().setAttribute(pcAttribute(style.fill->fg, style.fill->bg));
}

void Output::sendToCaller(std::string_view bytes) {
  if (session_.localOnly) return;
  serial_.sendText(bytes);
  // The carrier event is taken after every send; a local-only session returns before both.
  carrier_.takeEvent();
}

void Output::writeLocal(std::string_view bytes) {
  local_.writeDevice(bytes);
  local_.refresh();
}

void Output::moveLocalCursor(int row, int col) {
  local_.screen().moveCursor(row, col);
  local_.refresh();
}

}  // namespace alms
