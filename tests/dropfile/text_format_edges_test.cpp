// The odd lines of each text format, one case per line of the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "dropfile/dorinfo.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/gtuser.h"
#include "dropfile/text_drop_file_fixture.h"
#include "platform/failure.h"

namespace alms::text_test {
namespace {

// The reader is chosen from the path by dropFileTypeFor, so these configured names decide which
// format each case runs.
const std::string kDoorSys = "C:\\BBS\\DOOR.SYS";
const std::string kCallInfo = "C:\\WC\\CALLINFO.BBS";
// The digit after DORINFO is the node, here 1.
const std::string kDorInfo = "C:\\WC\\DORINFO1.DEF";
const std::string kSfDoors = "C:\\SF\\SFDOORS.DAT";
const std::string kGtUser = "C:\\GT\\GTUSER.BBS";
const std::string kTriBbs = "C:\\TRIBBS\\TRIBBS.SYS";

struct ReadCase {
  const char* what;
  std::string dosPath;
  std::string bytes;
  std::function<void(const CallerSession&)> check;
};

class Edges : public TextDropFiles {
 protected:
  // Drive C: path of the configured name in lower case, as some BBSes create it.
  static std::string lowerDisk(const std::string& dosPath) {
    // substr(3) drops "C:\" and backslashes become slashes, e.g. C:\WC\CALLINFO.BBS becomes
    // wc/callinfo.bbs, so every read also checks that the file is found despite the different
    // case.
    std::string disk = dosPath.substr(3);
    for (char& ch : disk)
      ch = ch == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return disk;
  }
  void read(const std::string& dosPath, const std::string& bytes) {
    put(lowerDisk(dosPath), bytes);
    // A fresh session per read keeps a field set by one case from leaking into the next.
    s = CallerSession{};
    s.dropFilePath = dosPath;
    readDropFile(dropFileTypeFor(dosPath), s, ctx);
  }
};

TEST_F(Edges, ReadRules) {
  const std::string door = fixture("door_sys_remote.in");
  const std::string callInfo = fixture("callinfo_remote.in");
  const std::string dorInfo = fixture("dorinfo_remote.in");
  const std::string sfDoors = fixture("sfdoors_remote.in");
  const std::string triBbs = fixture("tribbs_remote.in");
  // Each case changes one line of a remote fixture with withLine, or keeps only its first lines,
  // and its lambda checks the fields that line feeds; the node cases expect 2.5 to read as 2 and
  // 3.5 as 4, halves going to the even neighbour.
  const ReadCase cases[] = {
      {"DOOR.SYS COM0: is local", kDoorSys, withLine(door, 1, "COM0:"),
       [](const S& s) {
         EXPECT_EQ(s.baudRate, "LOCAL");
         EXPECT_EQ(s.comPort, 0);
       }},
      {"DOOR.SYS COM1 without colon is local", kDoorSys, withLine(door, 1, "COM1"),
       [](const S& s) {
         EXPECT_EQ(s.baudRate, "LOCAL");
         EXPECT_EQ(s.comPort, 0);
       }},
      {"DOOR.SYS COM4: keeps line 2's rate", kDoorSys, withLine(door, 1, "COM4:"),
       [](const S& s) {
         EXPECT_EQ(s.baudRate, "14400");
         EXPECT_EQ(s.comPort, 4);
       }},
      {"DOOR.SYS NG is no colour", kDoorSys, withLine(door, 20, "NG"),
       [](const S& s) {
         EXPECT_FALSE(s.colourMode);
         EXPECT_EQ(s.graphicsText, "NG");
       }},
      {"DOOR.SYS node 2.5 rounds to 2", kDoorSys, withLine(door, 4, "2.5"),
       [](const S& s) { EXPECT_EQ(s.nodeNumber, 2); }},
      {"DOOR.SYS node 3.5 rounds to 4", kDoorSys, withLine(door, 4, "3.5"),
       [](const S& s) { EXPECT_EQ(s.nodeNumber, 4); }},
      {"DOOR.SYS short date line", kDoorSys, withLine(door, 17, "3/5"),
       [](const S& s) { EXPECT_EQ(s.lastDateOn, "3/--/5"); }},
      {"DOOR.SYS without logon time logs on now", kDoorSys, firstLines(door, 43),
       [](const S& s) {
         // With only 43 lines the logon comes from the fake clock: 09:15, which is 9 * 60 + 15 =
         // 555 minutes.
         EXPECT_EQ(s.logonTime, "09:15");
         EXPECT_EQ(s.logonMinute, 555);
       }},
      {"CALLINFO rate 6 leaves the rate empty", kCallInfo, withLine(callInfo, 2, "6"),
       [](const S& s) { EXPECT_EQ(s.baudRate, ""); }},
      {"CALLINFO line 28 local in any case", kCallInfo, withLine(callInfo, 28, "Local"),
       [](const S& s) { EXPECT_EQ(s.baudRate, "LOCAL"); }},
      {"CALLINFO empty line 29 is local", kCallInfo, withLine(callInfo, 29, ""),
       [](const S& s) {
         EXPECT_EQ(s.baudRate, "LOCAL");
         EXPECT_EQ(s.comPort, 0);
       }},
      {"CALLINFO COM3: with colon", kCallInfo, withLine(callInfo, 29, "COM3:"),
       [](const S& s) {
         // COM3: gives port 3 and keeps the fixture's rate of 9600.
         EXPECT_EQ(s.baudRate, "9600");
         EXPECT_EQ(s.comPort, 3);
       }},
      {"CALLINFO node 0 is 1", kCallInfo, withLine(callInfo, 35, "0"),
       [](const S& s) { EXPECT_EQ(s.nodeNumber, 1); }},
      {"CALLINFO no MNP, no error correction", kCallInfo, withLine(callInfo, 33, "V.32"),
       [](const S& s) { EXPECT_FALSE(s.errorCorrected); }},
      {"DORINFO 19200 without a blank gives no rate", kDorInfo, withLine(dorInfo, 5, "19200"),
       [](const S& s) {
         EXPECT_EQ(s.baudRate, "");
         EXPECT_EQ(s.lockedRate, "");
       }},
      {"DORINFO unknown port is port 1", kDorInfo, withLine(dorInfo, 4, "COM9"),
       [](const S& s) {
         // An unrecognised port falls back to 1 without losing the fixture's 2400 rate.
         EXPECT_EQ(s.comPort, 1);
         EXPECT_EQ(s.baudRate, "2400");
       }},
      {"DORINFO graphics 0 with blanks is no colour", kDorInfo, withLine(dorInfo, 10, "  0"),
       [](const S& s) { EXPECT_FALSE(s.colourMode); }},
      {"DORINFO graphics 2 is colour", kDorInfo, withLine(dorInfo, 10, "2"),
       [](const S& s) { EXPECT_TRUE(s.colourMode); }},
      {"SFDOORS 0 is local", kSfDoors, withLine(sfDoors, 5, "0"),
       [](const S& s) { EXPECT_EQ(s.baudRate, "LOCAL"); }},
      {"SFDOORS 9:01 am is 9:1", kSfDoors, withLine(sfDoors, 15, "32460"),
       [](const S& s) {
         EXPECT_EQ(s.logonTime, "9:1");
         EXPECT_EQ(s.logonMinute, 555);
       }},
      {"SFDOORS midnight is 0:0", kSfDoors, withLine(sfDoors, 15, "0"),
       [](const S& s) { EXPECT_EQ(s.logonTime, "0:0"); }},
      {"SFDOORS ANSI in any case", kSfDoors, withLine(sfDoors, 10, "true"),
       [](const S& s) {
         // Lower-case true still sets ANSI, and ANSI turns colour on as well.
         EXPECT_TRUE(s.ansiMode);
         EXPECT_TRUE(s.colourMode);
       }},
      {"TRIBBS 0 and a blank stays a rate", kTriBbs, withLine(triBbs, 13, "0 "),
       [](const S& s) { EXPECT_EQ(s.baudRate, "0 "); }},
      {"TRIBBS 0 is local, locked rate follows", kTriBbs,
       withLine(withLine(triBbs, 13, "0"), 14, "0"),
       [](const S& s) {
         EXPECT_EQ(s.baudRate, "LOCAL");
         EXPECT_EQ(s.lockedRate, "LOCAL");
       }},
      {"TRIBBS name without a blank has no first name", kTriBbs, withLine(triBbs, 2, "Walter"),
       [](const S& s) { EXPECT_EQ(s.firstName, ""); }},
      {"GTUSER comma-less rate and no ANSI", kGtUser,
       crlfLines({"5 Ann Lee X 2400 TTY 01/02/94 30 90 09:00"}),
       [](const S& s) {
         // Level 57 comes from the first character 5; minutes left are the smaller limit, 30 of 30
         // and 90, less the 15 minutes from the 09:00 logon to the clock's 09:15.
         EXPECT_EQ(s.securityLevel, 57);
         EXPECT_EQ(s.baudRate, "2400");
         EXPECT_FALSE(s.colourMode);
         EXPECT_EQ(s.minutesLeft, 15);
       }},
  };
  for (const auto& c : cases) {
    // The check lambdas carry no names, so the trace labels any failure with its case.
    SCOPED_TRACE(c.what);
    read(c.dosPath, c.bytes);
    c.check(s);
  }
}

TEST_F(Edges, DoorSysLinesThirtyThreeAndFour) {
  const std::string door = fixture("door_sys_remote.in");
  const struct {
    const char* what;
    std::string bytes;
    int linesWritten;
  } cases[] = {
      {"31 lines", firstLines(door, 31), 32},
      {"33 lines", firstLines(door, 33), 33},
      {"line 33 empty", withLine(door, 33, ""), 32},
      {"line 34 empty", withLine(door, 34, ""), 33},
      {"52 lines", door, 52},
  };
  for (const auto& c : cases) {
    read(kDoorSys, c.bytes);
    writeDoorSys(s, ctx);
    // The writer rewrites the lower-case file it read, not a new upper-case one.
    const std::string out = get("bbs/door.sys");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.linesWritten) << c.what;
    // No two empty lines in a row may appear, so the writer does not pad with empty lines.
    EXPECT_EQ(out.find("\r\n\r\n\r\n"), std::string::npos) << c.what;
  }
}

TEST_F(Edges, WrittenLines) {
  const std::string callInfo = fixture("callinfo_remote.in");
  const std::string dorInfo = fixture("dorinfo_remote.in");
  // CALLINFO.BBS line 2 for a rate without a code goes back as it was read.
  read(kCallInfo, withLine(callInfo, 2, "6"));
  writeCallInfo(s, ctx);
  EXPECT_EQ(firstLines(get("wc/callinfo.bbs"), 2), firstLines(withLine(callInfo, 2, "6"), 2));

  // DORINFO line 11 and 12 carry a leading blank unless negative; COM0 when local.
  read(kDorInfo, dorInfo);
  s.minutesLeftNow = -1;
  s.localOnly = true;
  writeDorInfo(s, ctx);
  const std::string out = get("wc/dorinfo1.def");
  EXPECT_EQ(out, withLine(withLine(withLine(withLine(dorInfo, 1, "THE ALMS BOARD"), 4, "COM0"), 11,
                                   " 10"),
                          12, "-1"));
}

TEST_F(Edges, DorInfoNodeFromTheFileName) {
  const struct {
    const char* path;
    int16_t node;
  } cases[] = {{"C:\\WC\\DORINFO3.DEF", 3},
               {"C:\\WC\\DORINFO9.DEF", 9},
               {"C:\\RBBS\\DORINFO.DEF", 1},
               {"C:\\WC\\DORINFOA.DEF", 1},
               {"C:\\WC\\DORINFO0.DEF", 1},
               {"DORINFO2.DEF", 2},
               {"DORINFO", 1}};
  // A missing digit, a letter or 0 gives node 1, and a bare name without a directory is read the
  // same way.
  for (const auto& c : cases) EXPECT_EQ(dorInfoNode(c.path), c.node) << c.path;
}

TEST_F(Edges, GtUserLevelOfTheFirstCharacter) {
  const struct {
    const char* line;
    int32_t level;
  } cases[] = {{"A", 52}, {"Z", 27}, {"a", 26},    {"z", 1}, {"0", 62},
               {"9", 53}, {"#", 63}, {"\xe9", 63}, {"", 63}};
  // Letters and digits map to falling levels: A to Z is 52 to 27, a to z is 26 to 1, 0 to 9 is 62
  // to 53; any other byte, a byte above 0x7F, or an empty line gives 63.
  for (const auto& c : cases) EXPECT_EQ(gtUserLevel(c.line), c.level) << c.line;
}

// Minutes left are the smaller limit less the minutes since the logon; a
// door started after midnight counts the logon as yesterday's.
TEST_F(Edges, GtUserMinutesSinceTheLogonAcrossMidnight) {
  // doorStart sets the fake clock and logon is the line's last field; the line's limits are 90 and
  // 60, so 60 is the base.
  struct Case {
    LocalTime doorStart;
    const char* logon;
    int16_t minutesLeft;
  } cases[] = {
      {{1994, 12, 11, 0, 10, 0}, "23:50", 60 - 20},
      {{1994, 12, 10, 23, 59, 0}, "23:50", 60 - 9},
      {{1994, 12, 11, 0, 0, 0}, "00:00", 60},
      {{1994, 12, 11, 0, 0, 0}, "00:01", 60 - 1439},
  };
  // 23:50 to 00:10 next day is 20 minutes; 23:50 to 23:59 is 9; a 00:01 logon seen at 00:00 counts
  // as yesterday, 1439 minutes back, giving 60 - 1439 = -1379.
  for (const Case& c : cases) {
    clock.set(c.doorStart);
    read(kGtUser, crlfLines({std::string("5 Ann Lee X 2400 ANSI 01/02/94 90 60 ") + c.logon}));
    EXPECT_EQ(s.minutesLeft, c.minutesLeft) << c.logon;
  }
}

TEST_F(Edges, GtUserWithTooFewBlanksStops) {
  // The first line has nine blank-separated fields where the lines above have ten; each of these
  // lines must stop the read with Failure number 5.
  for (const char* line : {"A Walter Brennan DAYTON 14400 ANSI 03/14/93 60 09:05", "A", ""}) {
    try {
      read(kGtUser, crlfLines({line}));
      ADD_FAILURE() << "read: " << line;
    } catch (const Failure& f) {
      EXPECT_EQ(f.errorNumber(), 5) << line;
    }
  }
}

TEST_F(Edges, NumberOutOfRangeIsOverflow) {
  const struct {
    const char* what;
    std::string path, bytes;
  } cases[] = {
      {"DOOR.SYS node", kDoorSys, withLine(fixture("door_sys_remote.in"), 4, "40000")},
      {"DOOR.SYS security", kDoorSys, withLine(fixture("door_sys_remote.in"), 15, "3000000000")},
      {"CALLINFO kept 32-bit line", kCallInfo,
       withLine(fixture("callinfo_remote.in"), 16, "9999999999")},
      {"SFDOORS line 16 times 60", kSfDoors,
       withLine(fixture("sfdoors_remote.in"), 16, "40000000")},
      {"CHAIN.TXT minutes", "C:\\WWIV\\CHAIN.TXT",
       withLine(fixture("chain_txt_remote.in"), 16, "2000000000")},
      {"GTUSER minutes", kGtUser, crlfLines({"A B C D 9600 ANSI 01/01/94 99999 5 09:00"})},
  };
  for (const auto& c : cases) {
    try {
      read(c.path, c.bytes);
      ADD_FAILURE() << c.what;
    } catch (const Failure& f) {
      EXPECT_EQ(f.errorNumber(), error::overflow) << c.what;
    }
  }
}

// With no file on disk each reader aborts with missingSystemFile and its own place code;
// USERINFO.DAT gets DOOR.SYS's 30 because its DOOR.SYS is missing too.
TEST_F(Edges, MissingFileAbortsWithThePlaceCode) {
  const struct {
    const char* path;
    int placeCode;
  } cases[] = {
      {"C:\\BBS\\DOOR.SYS", 30},     {"C:\\BBS\\CALLINFO.BBS", 20}, {"C:\\BBS\\CHAIN.TXT", 130},
      {"C:\\BBS\\DORINFO1.DEF", 40}, {"C:\\BBS\\SFDOORS.DAT", 120}, {"C:\\BBS\\USERINFO.DAT", 30},
      {"C:\\BBS\\GTUSER.BBS", 45},   {"C:\\BBS\\TRIBBS.SYS", 73},
  };
  for (const auto& c : cases) {
    // Each case resets the session so only its own path is set.
    s = CallerSession{};
    s.dropFilePath = c.path;
    try {
      readDropFile(dropFileTypeFor(c.path), s, ctx);
      ADD_FAILURE() << c.path;
    } catch (const DropFileAbort& a) {
      EXPECT_EQ(a.kind, DropFileAbort::Kind::missingSystemFile) << c.path;
      EXPECT_EQ(a.placeCode, c.placeCode) << c.path;
    }
  }
  // With its DOOR.SYS there, a missing USERINFO.DAT has its own code.
  put("bbs/door.sys", fixture("door_sys_remote.in"));
  s.dropFilePath = "C:\\BBS\\USERINFO.DAT";
  try {
    // Called directly; with DOOR.SYS now present, the abort names USERINFO.DAT itself with place
    // code 75.
    readUserInfo(s, ctx);
    ADD_FAILURE() << "USERINFO.DAT";
  } catch (const DropFileAbort& a) {
    EXPECT_EQ(a.placeCode, 75);
  }
}

TEST_F(Edges, UserInfoRateMakesACom0SessionRemote) {
  // DOOR.SYS says COM0: but USERINFO.DAT carries the rate 2400, which makes the session remote
  // while the port stays 0.
  put("bbs/door.sys", withLine(fixture("door_sys_remote.in"), 1, "COM0:"));
  put("bbs/userinfo.dat", fixture("userinfo_remote.in"));
  s.dropFilePath = "C:\\BBS\\USERINFO.DAT";
  readUserInfo(s, ctx);
  EXPECT_EQ(s.baudRate, "2400");
  EXPECT_EQ(s.comPort, 0);
  EXPECT_EQ(s.dropFileType, DropFileType::userInfo);
  // Writing USERINFO.DAT back must leave the DOOR.SYS beside it byte for byte as it was put.
  writeUserInfo(s, ctx);
  EXPECT_EQ(get("bbs/door.sys"), withLine(fixture("door_sys_remote.in"), 1, "COM0:"))
      << "DOOR.SYS is not written";
}

}  // namespace
}  // namespace alms::text_test
