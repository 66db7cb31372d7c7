#pragma once
// The engine behind the one-value-per-line drop files. Each format is a
// table of rows (line -> field when read, field -> text when written back),
// and both directions run through this one engine, so a format's reading and
// writing cannot drift apart.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "dropfile/caller_session.h"
#include "dropfile/text_drop_file.h"

namespace alms {

// The session field a line feeds; none for kept lines and hook-only lines.
using SessionField =
    std::variant<std::monostate, std::string CallerSession::*, int16_t CallerSession::*,
                 int32_t CallerSession::*, bool CallerSession::*>;

// How a line is read.
enum class Take {
  viaHook,    // only the row's hook reads the line
  text,       // into a text field
  number,     // decimal number, half to even, range-checked, into an int field
  flagY,      // a switch, on when the line is "Y"
  kept,       // held unchanged for the write-back
  keptInt16,  // a 16-bit number, held as its plain text
  keptInt32,  // a 32-bit number, held as its plain text
};

// What is written back into the line.
enum class Put {
  text,             // the text field
  number,           // the int field without blanks: "-1", "0", "15"
  signedNumber,     // a leading blank unless negative: " 15", "-1"
  yesNo,            // "Y" when the switch is on, else "N"
  kept,             // the kept line as read (kept numbers in plain form)
  keptLeftTrimmed,  // the kept line without leading blanks
  keptTrimmed,      // the kept line without blanks at either end
  custom,           // the row's own form
};

// Derived fields taken from the same line, after the row's own Take.
using LineHook = void (*)(CallerSession& s, const std::string& line);
// The written text of a Put::custom row; `kept` is the line's kept text.
using LineForm = std::string (*)(const CallerSession& s, const std::string& kept);

struct LineRow {
  int line = 0;
  Take take = Take::viaHook;
  SessionField field = {};
  Put put = Put::text;
  bool onlyWhenNotEmpty = false;   // an empty line leaves everything as it was
  bool endsFileWhenEmpty = false;  // written text empty: the file ends before this line
  bool trimmed = false;            // blanks trimmed first, in formats read untrimmed
  LineHook also = nullptr;
  LineForm form = nullptr;
};

struct LineLayout {
  int maxLines = 0;
  LineTrim trim = LineTrim::blanksBothEnds;
  // Where the format's kept lines live in the record.
  std::map<int, std::string> KeptValues::*kept = &KeptValues::lines;
  // Read in this order (a later row's value wins); written by line number.
  std::vector<LineRow> rows;
};

// Fills the session from lines[1..maxLines] (as splitDropFileLines gives).
void readLayout(const LineLayout& layout, const std::vector<std::string>& lines, CallerSession& s);
// The format's lines 1..maxLines, each ending in CR LF.
std::string writeLayout(const LineLayout& layout, const CallerSession& s);

}  // namespace alms
