#include "platform/ansi_console.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace alms {

namespace {

constexpr uint8_t kEsc = 27;

enum class ByteClass : uint8_t { esc, bracket, param, intermediate, final, other };
enum class Action : uint8_t { none, print, clear, collect, dispatch };

ByteClass classify(uint8_t b) {
  if (b == kEsc) return ByteClass::esc;
  if (b == '[') return ByteClass::bracket;
  if (b >= 0x30 && b <= 0x3F) return ByteClass::param;
  if (b >= 0x20 && b <= 0x2F) return ByteClass::intermediate;
  if (b >= 0x40 && b <= 0x7E) return ByteClass::final;
  return ByteClass::other;
}

struct Transition {
  Action action;
  uint8_t next;  // index of the state
};

// Rows: ground, escape, csi. Columns: esc, bracket, param, intermediate,
// final, other. A byte that cannot continue a sequence ends it and is shown.
constexpr Transition kTable[3][6] = {
    {{Action::none, 1},
     {Action::print, 0},
     {Action::print, 0},
     {Action::print, 0},
     {Action::print, 0},
     {Action::print, 0}},
    {{Action::none, 1},
     {Action::clear, 2},
     {Action::print, 0},
     {Action::print, 0},
     {Action::print, 0},
     {Action::print, 0}},
    {{Action::none, 1},
     {Action::dispatch, 0},
     {Action::collect, 2},
     {Action::collect, 2},
     {Action::dispatch, 0},
     {Action::print, 0}},
};

// Numbers beyond this are clamped; no screen is that large.
constexpr int kMaxNumber = 9999;

// Parameters as numbers, -1 for a missing one; nullopt when the text is not
// plain digits and semicolons (private or intermediate forms we ignore).
std::optional<std::vector<int>> parseParams(std::string_view text) {
  std::vector<int> values{-1};
  for (char c : text) {
    if (c == ';') {
      values.push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& v = values.back();
      v = std::min((v < 0 ? 0 : v) * 10 + (c - '0'), kMaxNumber);
    } else {
      return std::nullopt;
    }
  }
  return values;
}

int countOf(const std::vector<int>& p) { return p[0] < 1 ? 1 : p[0]; }

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// to the PC's (black, blue, green, cyan, red, magenta, brown, white).
constexpr std::array<uint8_t, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void AnsiConsole::write(std::string_view bytes) {
  for (unsigned char b : bytes) {
    const Transition t = kTable[static_cast<int>(state_)][static_cast<int>(classify(b))];
    switch (t.action) {
      case Action::none:
        break;
      case Action::print:
        screen_.writeTeletype(b);
        break;
      case Action::clear:
        params_.clear();
        overflow_ = false;
        break;
      case Action::collect:
        if (params_.size() < kMaxParams) {
          params_.push_back(static_cast<char>(b));
        } else {
          overflow_ = true;
        }
        break;
      case Action::dispatch:
        if (!overflow_) dispatch(b);
        break;
    }
    state_ = static_cast<State>(t.next);
  }
}

void AnsiConsole::dispatch(uint8_t final) {
  const auto parsed = parseParams(params_);
  if (!parsed) return;
  const std::vector<int>& p = *parsed;
  const int row = screen_.cursorRow(), col = screen_.cursorCol();
  switch (final) {
    case 'H':
    case 'f':
      screen_.moveCursor(p[0] < 1 ? 1 : p[0], p.size() < 2 || p[1] < 1 ? 1 : p[1]);
      break;
    case 'A':
      screen_.moveCursor(row - countOf(p), col);
      break;
    case 'B':
      screen_.moveCursor(row + countOf(p), col);
      break;
    case 'C':
      screen_.moveCursor(row, col + countOf(p));
      break;
    case 'D':
      screen_.moveCursor(row, col - countOf(p));
      break;
    case 's':
      savedRow_ = row;
      savedCol_ = col;
      break;
    case 'u':
      screen_.moveCursor(savedRow_, savedCol_);
      break;
    case 'J':
      eraseInDisplay(std::max(p[0], 0));
      break;
    case 'K':
      eraseInLine(std::max(p[0], 0));
      break;
    case 'm': {
      const uint8_t attr = rendition_;
      int fg = attr & 7, bg = (attr >> 4) & 7;
      bool bold = (attr & 8) != 0, blink = (attr & 0x80) != 0;
      for (int v : p) {
        if (v <= 0) {
          fg = 7, bg = 0, bold = false, blink = false;
        } else if (v == 1) {
          bold = true;
        } else if (v == 5) {
          blink = true;
        } else if (v >= 30 && v <= 37) {
          fg = kAnsiToPc[v - 30];
        } else if (v >= 40 && v <= 47) {
          bg = kAnsiToPc[v - 40];
        }
      }
      rendition_ = static_cast<uint8_t>((fg | (bold ? 8 : 0)) + 16 * bg + (blink ? 128 : 0));
      screen_.setAttribute(rendition_);
      break;
    }
    default:
      break;  // sequences the console device does not know are dropped
  }
}

// Clears work on the scrolling window only, so the status rows survive a
// caller's clear screen.
void AnsiConsole::eraseInDisplay(int mode) {
  const uint8_t attr = screen_.attribute();
  const int top = screen_.windowTop(), bottom = screen_.windowBottom();
  const int row = screen_.cursorRow(), col = screen_.cursorCol();
  switch (mode) {
    case 0:
      screen_.clearToEndOfRow(row, col, attr);
      if (row < bottom) screen_.clearRows(std::max(row + 1, top), bottom, attr);
      break;
    case 1:
      if (row > top) screen_.clearRows(top, std::min(row - 1, bottom), attr);
      for (int c = 1; c <= col; ++c) screen_.setCell(row, c, Cell{' ', attr});
      break;
    case 2:
      screen_.clearRows(top, bottom, attr);
      screen_.moveCursor(top, 1);
      break;
    default:
      break;
  }
}

void AnsiConsole::eraseInLine(int mode) {
  const uint8_t attr = screen_.attribute();
  const int row = screen_.cursorRow(), col = screen_.cursorCol();
  switch (mode) {
    case 0:
      screen_.clearToEndOfRow(row, col, attr);
      break;
    case 1:
      for (int c = 1; c <= col; ++c) screen_.setCell(row, c, Cell{' ', attr});
      break;
    case 2:
      screen_.clearToEndOfRow(row, 1, attr);
      break;
    default:
      break;
  }
}

}  // namespace alms
