#include "dropfile/gtuser.h"

#include <algorithm>

#include "common/basic_text.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/logon_time.h"
#include "dropfile/text_drop_file.h"
#include "platform/failure.h"

namespace alms {

namespace {

constexpr int kIllegalFunctionCall = 5;
constexpr int kMinutesPerDay = 1440;

struct Words {
  std::string firstName, lastName, rate, terminal, lastDate, minutesA, minutesB;
};

// A word runs from the blank at `from` up to (not including) the blank at
// `to`, then is trimmed; the word b3..b4 is not used.
struct WordRow {
  int from, to;  // 1..9: b1..b9
  std::string Words::*word;
};
constexpr std::array<WordRow, 7> kWords = {{
    {1, 2, &Words::firstName},
    {2, 3, &Words::lastName},
    {4, 5, &Words::rate},
    {5, 6, &Words::terminal},
    {6, 7, &Words::lastDate},
    {7, 8, &Words::minutesA},
    {8, 9, &Words::minutesB},
}};

std::size_t blankFrom(std::string_view line, std::size_t start) {
  if (start < 1 || start > line.size()) return 0;
  const auto found = line.find(' ', start - 1);
  return found == std::string_view::npos ? 0 : found + 1;
}

// A missing blank leaves a word with no start or a negative length: the
// line is not a GTUSER.BBS line, and the door stops with an error.
std::string cutWord(std::string_view line, std::size_t from, std::size_t to) {
  if (from < 1 || to < from)
    throw Failure(kIllegalFunctionCall, place_code::gtUser, "GTUSER.BBS words");
  return trimBlanks(line.substr(std::min(from - 1, line.size()), to - from));
}

std::string rateOfWord(const std::string& word) {
  if (word.find("LOCAL") != std::string::npos) return "LOCAL";
  const auto comma = word.find(',');
  return comma == std::string::npos ? word : trimRightBlanks(word.substr(comma + 1));
}

}  // namespace

int32_t gtUserLevel(std::string_view line) {
  const int c = line.empty() ? 0 : static_cast<unsigned char>(line.front());
  if (c >= '0' && c <= '9') return 110 - c;
  if (c >= 'A' && c <= 'Z') return 117 - c;
  if (c >= 'a' && c <= 'z') return 123 - c;
  return 63;
}

std::array<std::size_t, 9> gtUserBlanks(std::string_view line) {
  std::array<std::size_t, 9> b{};
  b[0] = blankFrom(line, 1);
  for (std::size_t i = 1; i < 6; ++i) b[i] = blankFrom(line, b[i - 1] + 1);
  b[6] = blankFrom(line, b[5] + 2);  // b7 skips one character after b6
  b[7] = blankFrom(line, b[6] + 1);
  b[8] = blankFrom(line, b[7] + 1);
  return b;
}

void readGtUser(CallerSession& s, const DropFileContext& ctx) {
  s.dropFileType = DropFileType::gtUser;
  const std::string line =
      loadDropFileLines(s.dropFilePath, place_code::gtUser, 1, LineTrim::blanksBothEnds, ctx)[1];
  const auto blanks = gtUserBlanks(line);
  Words w;
  for (const WordRow& row : kWords) {
    w.*row.word = cutWord(line, blanks[static_cast<std::size_t>(row.from - 1)],
                          blanks[static_cast<std::size_t>(row.to - 1)]);
  }
  s.securityLevel = gtUserLevel(line);
  s.firstName = w.firstName;
  s.lastName = w.lastName == ";" ? " " : w.lastName;
  s.userName = s.firstName + " " + s.lastName;
  s.baudRate = rateOfWord(w.rate);
  if (w.terminal == "ANSI") s.colourMode = true;
  s.lastDateOn = w.lastDate;
  setLogonTime(s, line.substr(line.size() < 5 ? 0 : line.size() - 5));
  // A door started before the logon minute runs on the day after the logon.
  int sinceLogon = minuteOfDay(ctx.clock.now()) - s.logonMinute;
  if (sinceLogon < 0) sinceLogon += kMinutesPerDay;
  s.minutesLeft = toInt16(std::min<int>(readInt16(w.minutesA), readInt16(w.minutesB)) - sinceLogon);
  s.localDisplay = true;
}

}  // namespace alms
