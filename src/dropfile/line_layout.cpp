#include "dropfile/line_layout.h"

#include <stdexcept>

#include "common/basic_text.h"

namespace alms {

namespace {

// A row bound to the wrong kind of field is a fault in a format table.
[[noreturn]] void tableFault(int line) {
  throw std::logic_error("drop-file table: line " + std::to_string(line) +
                         " has the wrong field kind");
}

std::string& textField(CallerSession& s, const LineRow& row) {
  // get_if returns null when the variant holds another kind, which leads to the table fault.
  if (auto* m = std::get_if<std::string CallerSession::*>(&row.field)) return s.**m;
  tableFault(row.line);
}

const std::string& textField(const CallerSession& s, const LineRow& row) {
  if (auto* m = std::get_if<std::string CallerSession::*>(&row.field)) return s.**m;
  tableFault(row.line);
}

// Both int16 and int32 fields widen to long, so one put path serves both.
long numberField(const CallerSession& s, const LineRow& row) {
  if (auto* m = std::get_if<int16_t CallerSession::*>(&row.field)) return s.**m;
  if (auto* m = std::get_if<int32_t CallerSession::*>(&row.field)) return s.**m;
  tableFault(row.line);
}

void takeNumber(CallerSession& s, const LineRow& row, const std::string& line) {
  if (auto* m = std::get_if<int16_t CallerSession::*>(&row.field)) {
    s.** m = readInt16(line);
  } else if (auto* m32 = std::get_if<int32_t CallerSession::*>(&row.field)) {
    s.** m32 = readInt32(line);
  } else {
    tableFault(row.line);
  }
}

bool& switchField(CallerSession& s, const LineRow& row) {
  if (auto* m = std::get_if<bool CallerSession::*>(&row.field)) return s.**m;
  tableFault(row.line);
}

bool switchField(const CallerSession& s, const LineRow& row) {
  if (auto* m = std::get_if<bool CallerSession::*>(&row.field)) return s.**m;
  tableFault(row.line);
}

void take(CallerSession& s, const LineLayout& layout, const LineRow& row, const std::string& line) {
  // The layout picks the kept map, so USERINFO.DAT's rows can fill userInfoLines instead of lines.
  auto& kept = s.kept.*layout.kept;
  switch (row.take) {
    case Take::viaHook:
      // viaHook stores nothing here; the row's also hook is left to set the field.
      break;
    case Take::text:
      textField(s, row) = line;
      break;
    case Take::number:
      takeNumber(s, row, line);
      break;
    case Take::flagY:
      switchField(s, row) = line == "Y";
      break;
    case Take::kept:
      kept[row.line] = line;
      break;
    case Take::keptInt16:
      // The kept text is the number rewritten by plainNumber, not the raw line.
      kept[row.line] = plainNumber(readInt16(line));
      break;
    case Take::keptInt32:
      kept[row.line] = plainNumber(readInt32(line));
      break;
  }
}

std::string put(const CallerSession& s, const LineLayout& layout, const LineRow& row) {
  const auto& keptLines = s.kept.*layout.kept;
  const auto found = keptLines.find(row.line);
  // A line never kept is written as empty text.
  const std::string kept = found == keptLines.end() ? std::string() : found->second;
  switch (row.put) {
    case Put::text:
      return textField(s, row);
    case Put::number:
      return plainNumber(numberField(s, row));
    case Put::signedNumber:
      return signedNumber(numberField(s, row));
    case Put::yesNo:
      return switchField(s, row) ? "Y" : "N";
    case Put::kept:
      return kept;
    case Put::keptLeftTrimmed:
      return trimLeftBlanks(kept);
    case Put::keptTrimmed:
      return trimBlanks(kept);
    case Put::custom:
      // A custom row without a form function is a table fault, not an empty line.
      if (!row.form) tableFault(row.line);
      return row.form(s, kept);
  }
  // This is reached only when put holds a value outside the listed cases.
  tableFault(row.line);
}

}  // namespace

void readLayout(const LineLayout& layout, const std::vector<std::string>& lines, CallerSession& s) {
  for (const LineRow& row : layout.rows) {
    const auto n = static_cast<std::size_t>(row.line);
    // Lines are indexed by their line number, so the vector's index 0 is not a line. Rows past the
    // end of a short file see empty text.
    std::string line = n < lines.size() ? lines[n] : std::string();
    if (row.trimmed) line = trimBlanks(line);
    // A row marked onlyWhenNotEmpty skips both the take and the hook on an empty line, so the
    // field keeps its earlier value.
    if (row.onlyWhenNotEmpty && line.empty()) continue;
    take(s, layout, row, line);
    if (row.also) row.also(s, line);
  }
}

std::string writeLayout(const LineLayout& layout, const CallerSession& s) {
  std::map<int, const LineRow*> byLine;
  // For a duplicate line number, emplace keeps the first row.
  for (const LineRow& row : layout.rows) byLine.emplace(row.line, &row);
  std::string out;
  for (int n = 1; n <= layout.maxLines; ++n) {
    const auto found = byLine.find(n);
    const std::string text = found == byLine.end() ? std::string() : put(s, layout, *found->second);
    if (found != byLine.end() && found->second->endsFileWhenEmpty && text.empty()) break;
    out += text;
    out += "\r\n";
  }
  return out;
}

}  // namespace alms
