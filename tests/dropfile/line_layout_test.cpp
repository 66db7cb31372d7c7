/*
 * Exercises the table-driven line layout behind the text drop-file formats. A LineLayout lists,
 * for each one-based file line, how its text is taken (as a number, as text, as a kept int16, or
 * through a hook) and how it is put back. readLayout applies the rows in order to a vector of
 * lines, and writeLayout renders CR LF lines from the session. The last test runs each real
 * format's table both ways to catch malformed tables.
 */
#include "dropfile/line_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "dropfile/callinfo.h"
#include "dropfile/chain_txt.h"
#include "dropfile/door32_sys.h"
#include "dropfile/door_sys.h"
#include "dropfile/dorinfo.h"
#include "dropfile/sfdoors.h"
#include "dropfile/tribbs.h"
#include "dropfile/userinfo.h"
#include "platform/failure.h"

namespace alms {
namespace {

using S = CallerSession;

std::vector<std::string> linesOf(std::vector<std::string> body) {
  body.insert(body.begin(), std::string());
  return body;
}

const LineLayout kNumbers{
    .maxLines = 3,
    .rows = {
        {.line = 1, .take = Take::number, .field = &S::nodeNumber, .put = Put::number},
        {.line = 2, .take = Take::number, .field = &S::securityLevel, .put = Put::signedNumber},
        {.line = 3, .take = Take::keptInt16, .put = Put::kept},
    }};

// Halves round to the even neighbour, and reading stops at the first non-digit after the number.
// Blanks around a number are skipped, and text without digits or an empty line reads as 0.
TEST(LineLayout, NumbersRoundHalfToEvenAndKeepTheirPlainForm) {
  struct {
    const char* text;
    int16_t value;
  } const cases[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2},     {"12 NODES", 12},  {"letters", 0},
                     {" 7 ", 7}, {"", 0},    {"32767", 32767}, {"-32768", -32768}};
  for (const auto& c : cases) {
    S s;
    readLayout(kNumbers, linesOf({c.text, c.text, c.text}), s);
    EXPECT_EQ(s.nodeNumber, c.value) << c.text;
    EXPECT_EQ(s.securityLevel, c.value) << c.text;
    EXPECT_EQ(s.kept.lines[3], std::to_string(c.value)) << c.text;
  }
}

TEST(LineLayout, NumberOutOfRangeIsOverflow) {
  const std::vector<std::string> cases[] = {
      {"32768", "0", "0"}, {"-32769", "0", "0"}, {"0", "2147483648", "0"}, {"0", "0", "99999"}};
  for (const auto& lines : cases) {
    S s;
    try {
      readLayout(kNumbers, linesOf(lines), s);
      ADD_FAILURE() << "no overflow for " << lines[0] << "/" << lines[1] << "/" << lines[2];
    } catch (const Failure& f) {
      EXPECT_EQ(f.errorNumber(), error::overflow);
    }
  }
}

TEST(LineLayout, WrittenForms) {
  S s;
  s.nodeNumber = 10;
  s.securityLevel = 10;
  s.kept.lines[3] = "5";
  // Put::signedNumber leaves a blank where a minus would go before a non-negative value;
  // Put::number does not.
  EXPECT_EQ(writeLayout(kNumbers, s), "10\r\n 10\r\n5\r\n");
  s.securityLevel = -1;
  EXPECT_EQ(writeLayout(kNumbers, s), "10\r\n-1\r\n5\r\n");
}

TEST(LineLayout, EmptyLineRulesAndLaterRowsWin) {
  const LineLayout layout{.maxLines = 3,
                          .rows = {
                              {.line = 2, .take = Take::text, .field = &S::baudRate},
                              {.line = 1,
                               .take = Take::viaHook,
                               .put = Put::kept,
                               .also =
                                   [](S& s, const std::string& l) {
                                     if (l == "L") s.baudRate = "LOCAL";
                                   }},
                              {.line = 3,
                               .take = Take::text,
                               .field = &S::lockedRate,
                               .put = Put::text,
                               .onlyWhenNotEmpty = true,
                               .endsFileWhenEmpty = true},
                          }};
  S s;
  s.lockedRate = "before";
  readLayout(layout, linesOf({"L", "2400", ""}), s);
  EXPECT_EQ(s.baudRate, "LOCAL");
  // onlyWhenNotEmpty leaves the earlier value alone when the line is empty.
  EXPECT_EQ(s.lockedRate, "before");
  s.lockedRate.clear();
  EXPECT_EQ(writeLayout(layout, s), "\r\nLOCAL\r\n");
}

struct Format {
  const char* name;
  const LineLayout& layout;
  bool written;
};

// written marks the formats that are also written back. The read-only formats need not cover every
// line.
const Format kFormats[] = {
    {"DOOR.SYS", doorSysLayout(), true},    {"CALLINFO.BBS", callInfoLayout(), true},
    {"CHAIN.TXT", chainTxtLayout(), false}, {"DORINFOx.DEF", dorInfoLayout(), true},
    {"SFDOORS.DAT", sfDoorsLayout(), true}, {"USERINFO.DAT", userInfoLayout(), true},
    {"TRIBBS.SYS", triBbsLayout(), true},   {"DOOR32.SYS", door32SysLayout(), false},
};

// A slip in a table (a line twice or missing, a row bound to the wrong kind
// of field) shows here rather than in a caller's session.
TEST(LineLayout, FormatTablesAreWhole) {
  for (const Format& f : kFormats) {
    std::set<int> lines;
    for (const LineRow& row : f.layout.rows) {
      EXPECT_TRUE(lines.insert(row.line).second) << f.name << " line " << row.line << " twice";
      // Each line number must be unique and lie within 1..maxLines.
      EXPECT_TRUE(row.line >= 1 && row.line <= f.layout.maxLines) << f.name << " line " << row.line;
    }
    if (f.written) {
      EXPECT_EQ(lines.size(), static_cast<std::size_t>(f.layout.maxLines)) << f.name;
    }
    S s;
    // "1" on every line is valid input for every kind of take, so a throw points at a row bound to
    // the wrong field. maxLines + 1 entries leave room for the unused index 0.
    EXPECT_NO_THROW(readLayout(f.layout, std::vector<std::string>(f.layout.maxLines + 1, "1"), s))
        << f.name;
    if (f.written) {
      EXPECT_NO_THROW(writeLayout(f.layout, s)) << f.name;
    }
  }
}

}  // namespace
}  // namespace alms
