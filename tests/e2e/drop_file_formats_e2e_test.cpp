// Every drop-file format through the whole door: a remote caller's drop file
// puts the caller on the sysop's status line, and after the caller hangs up
// the file holds what the BBS must learn, in that format's own layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "door_process.h"

namespace alms::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ---------------------------------------------------------------------------
// Clock: the door reads the wall clock, so expectations cover every minute
// the run lasted (a minute boundary may fall between start and hang-up).

int minuteOfDayNow() {
  const std::time_t t = std::time(nullptr);
  std::tm lt{};
  localtime_r(&t, &lt);
  return lt.tm_hour * 60 + lt.tm_min;
}

std::string hourMinute(int minuteOfDay) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 24, minuteOfDay % 60);
  return text;
}

struct RunWindow {
  int first = 0;  // minute of the day before the door started
  int last = 0;   // minute of the day after it ended

  int span() const { return (last - first + 1440) % 1440; }
  // Minutes left written back for minutes handed over: none or a few gone.
  std::set<int> minutesLeft(int handedOver) const {
    std::set<int> out;
    for (int k = 0; k <= span(); ++k) out.insert(handedOver - k);
    return out;
  }
  // Minutes since a logon minute, as the door counts them (across midnight).
  std::set<int> minutesSince(int logonMinute) const {
    std::set<int> out;
    for (int k = 0; k <= span(); ++k) out.insert(((first + k) % 1440 - logonMinute + 1440) % 1440);
    return out;
  }
  std::set<std::string> clockTexts() const {
    std::set<std::string> out;
    for (int k = 0; k <= span(); ++k) out.insert(hourMinute((first + k) % 1440));
    return out;
  }
};

template <typename T>
std::string listOf(const std::set<T>& values) {
  std::string out;
  for (const auto& v : values) {
    if constexpr (std::is_same_v<T, std::string>)
      out += v + " ";
    else
      out += std::to_string(v) + " ";
  }
  return out;
}

// ---------------------------------------------------------------------------
// CR LF text files.

std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2) {
    out.push_back(text.substr(start, p - start));
  }
  if (start < text.size()) out.push_back(text.substr(start));  // an unterminated tail
  return out;
}

std::string joinCrlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// The drop-file readers' unit fixtures: one remote caller per format.
std::string textFixture(const std::string& name) {
  const fs::path dir =
      fs::path(__FILE__).parent_path().parent_path() / "dropfile" / "fixtures" / "text";
  const std::string bytes = readFile((dir / name).string());
  if (bytes.empty()) throw std::runtime_error("missing fixture " + name);
  return bytes;
}

struct LineEdit {
  int line;  // from 1
  std::string text;
};

std::string withEdits(const std::string& crlfText, const std::vector<LineEdit>& edits) {
  auto lines = crlfLines(crlfText);
  for (const auto& e : edits) {
    if (lines.size() < static_cast<size_t>(e.line)) lines.resize(static_cast<size_t>(e.line));
    lines[static_cast<size_t>(e.line - 1)] = e.text;
  }
  return joinCrlf(lines);
}

// ---------------------------------------------------------------------------
// PCBoard records, built byte by byte so each offset checked is visible here.

struct Record {
  std::string bytes;

  // Unlisted bytes get a position pattern, so any stray change shows.
  static Record patterned(size_t size) {
    Record r;
    for (size_t i = 0; i < size; ++i) r.bytes += static_cast<char>(0x80 + i % 64);
    return r;
  }
  Record& text(size_t at, std::string_view t) {
    bytes.replace(at, t.size(), t);
    return *this;
  }
  Record& u8(size_t at, int v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    return *this;
  }
  Record& i16(size_t at, int v) {
    u8(at, v);
    return u8(at + 1, v >> 8);
  }
  Record& i32(size_t at, int64_t v) {
    for (int k = 0; k < 4; ++k) u8(at + static_cast<size_t>(k), static_cast<int>(v >> (8 * k)));
    return *this;
  }
};

int16_t int16At(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes.at(at)) |
                              (static_cast<uint8_t>(bytes.at(at + 1)) << 8));
}

std::string differingOffsets(std::string_view a, std::string_view b) {
  std::string out;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) out += std::to_string(i) + " ";
  }
  return out;
}

constexpr int kPcbLogonMinute = 9 * 60 + 15;

// Caller on node 1, COM1, users-file record 2, 45 minutes handed over.
Record pcboardSys(std::string_view rate) {
  std::string rateField(rate);
  rateField.resize(5, ' ');
  return Record::patterned(128)
      .text(0, "-1")
      .text(2, " 0")
      .text(4, " 0")
      .text(6, "-1")
      .text(8, " ")
      .text(9, "-1")
      .text(11, "Y")
      .text(12, "Q")
      .text(18, rateField)
      .i16(23, 2)
      .text(25, "JOHN           ")
      .i16(52, kPcbLogonMinute)
      .i16(54, 12)
      .text(56, "09:15")
      .i16(63, 512)
      .text(80, " AB ")
      .text(84, "JOHN Q PUBLIC            ")
      .i16(109, 45)
      .u8(111, 1)
      .text(125, "1");
}

Record callerUsersRecord() {
  return Record::patterned(400)
      .text(25, "SPRINGFIELD, IL         ")
      .text(61, "217-555-0100 ")
      .text(74, "217-555-0199 ")
      .text(87, "930315")
      .text(98, "N")
      .text(99, "Z")
      .text(101, "930310")
      .u8(107, 20)
      .i16(108, 41)
      .u8(110, 23)
      .i16(111, 7)
      .i16(113, 9)
      .text(123, "Likes doors                   ")
      .text(185, "991231");
}

std::string usersFile() {
  return std::string(400, '1') + callerUsersRecord().bytes + std::string(400, '3');
}

// A USERS.SYS record whose text fields are padded with NUL bytes.
Record usersSys() {
  Record r = Record::patterned(258);
  r.bytes.replace(40, 26, std::string(26, '\0'));
  r.bytes.replace(66, 25, std::string(25, '\0'));
  r.bytes.replace(158, 31, std::string(31, '\0'));
  return r.u8(39, 0)
      .text(40, "MARY SMITH")
      .text(66, "AKRON, OH")
      .text(104, "330-555-0110  ")
      .text(118, "330-555-0111  ")
      .u8(140, 1)
      .text(141, "G")
      .i16(145, 30)
      .i16(147, 99)
      .u8(149, 24)
      .i16(150, 3)
      .i16(152, 4)
      .i32(154, 0x12345678)
      .text(158, "Pays on time")
      .i16(220, 17)
      .i16(222, 0)
      .i32(250, 0x0001FFFE)
      .i32(254, 0x00020005);
}

std::string pcboardDat() {
  std::string out;
  for (int n = 1; n <= 119; ++n) {
    out += (n == 29 ? "C:\\PCB\\MAIN\\USERS" : "setting " + std::to_string(n)) + "\r\n";
  }
  return out;
}

// ---------------------------------------------------------------------------
// One run: a BBS directory with the door's files and the drop file, the door
// started for a caller who hangs up as soon as the title page shows.

enum class WriteBack { text, untouched, pcboardSys, usersSys };

struct DiskFile {
  std::string path;  // relative to the BBS directory
  std::string bytes;
};

struct BesideFile {
  const char* path;
  const char* fixture;
};

struct FormatRow {
  const char* name;
  const char* configLine1;                // the drop file as the BBS names it
  std::vector<std::string> gtLines = {};  // configuration lines 5g and 6g (GTUSER.BBS)
  CallerWiring wiring;
  std::string statusStart;  // console row 24 from column 1
  WriteBack writeBack;
  // Text formats: the unit fixture, where it lies, and this run's changes.
  const char* fixture = "";
  const char* diskName = "";
  std::vector<LineEdit> inputEdits = {};
  // Text write-back: how the written file differs from the one read, besides
  // the time lines, and its line count.
  std::vector<LineEdit> writtenEdits = {};
  int lineCount = 0;
  int minutesLeftLine = 0;
  const char* minutesLeftPrefix = "";
  int minutesUsedLine = 0;
  int logonMinute = 0;                  // for minutesUsedLine
  std::vector<BesideFile> beside = {};  // other files read with it, not written
  int minutesHandedOver = 45;           // shown as minutes left on console row 25
};

void PrintTo(const FormatRow& row, std::ostream* os) { *os << row.name; }

// "{now}" in an input line stands for the current "hh:mm".
std::string nowFilled(std::string text) {
  const auto at = text.find("{now}");
  if (at != std::string::npos) text.replace(at, 5, hourMinute(minuteOfDayNow()));
  return text;
}

std::string configuration(const FormatRow& row) {
  auto lines = crlfLines(readFile(std::string(ALMS_DEMO_DIR) + "/ALMSG.CFG"));
  lines.at(0) = row.configLine1;
  lines.insert(lines.begin() + 4, row.gtLines.begin(), row.gtLines.end());
  return joinCrlf(lines);
}

std::vector<DiskFile> dropFiles(const FormatRow& row) {
  std::vector<DiskFile> files;
  for (const auto& f : row.beside) files.push_back({f.path, textFixture(f.fixture)});
  if (*row.fixture) {
    std::vector<LineEdit> edits = row.inputEdits;
    for (auto& e : edits) e.text = nowFilled(e.text);
    files.push_back({row.diskName, withEdits(textFixture(row.fixture), edits)});
  }
  switch (row.writeBack) {
    case WriteBack::pcboardSys:
      files.push_back({"PCB/pcboard.sys", pcboardSys("14400").bytes});
      break;
    case WriteBack::usersSys:
      files.push_back({"PCB/PCBOARD.SYS", pcboardSys("14400").bytes});
      files.push_back({"PCB/Users.Sys", usersSys().bytes});
      break;
    default:
      break;
  }
  if (row.writeBack == WriteBack::pcboardSys || row.writeBack == WriteBack::usersSys) {
    files.push_back({"PCB/PCBOARD.DAT", pcboardDat()});
    files.push_back({"PCB/MAIN/USERS", usersFile()});
  }
  return files;
}

std::map<std::string, std::string> doorEnvironment(const std::string& dir) {
  std::map<std::string, std::string> env = {{"ALMS_DRIVE_C", dir}};
  if (const char* tz = std::getenv("TZ")) env["TZ"] = tz;  // the door's clock is ours
  return env;
}

// Every file under a directory, relative to it.
std::set<std::string> filesUnder(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).string());
  }
  return out;
}

std::string testName(const ::testing::TestParamInfo<FormatRow>& info) { return info.param.name; }

class DropFileFormat : public ::testing::TestWithParam<FormatRow> {
 protected:
  // Lays out the BBS directory: the demo door files without its DOOR.SYS.
  void layOut(const FormatRow& row) {
    dir_ = makeWorkDir(std::string("format_") + row.name);
    fs::remove(fs::path(dir_) / "DOOR.SYS");
    writeFile(dir_ + "/ALMSG.CFG", configuration(row));
    files_ = dropFiles(row);
    for (const auto& f : files_) {
      fs::create_directories((fs::path(dir_) / f.path).parent_path());
      writeFile(dir_ + "/" + f.path, f.bytes);
    }
  }
  std::string onDisk(const std::string& path) const { return readFile(dir_ + "/" + path); }
  const std::string& original(const std::string& path) const {
    for (const auto& f : files_) {
      if (f.path == path) return f.bytes;
    }
    throw std::runtime_error("no such file laid out: " + path);
  }

  void checkTextWriteBack(const FormatRow& row) const;
  void checkUntouched() const;
  void checkPcboardSys(const std::string& path, bool keptValueTrimmed) const;
  void checkUsersFileRecord(const std::string& expected) const;
  void checkUsersSys() const;

  std::string dir_;
  std::vector<DiskFile> files_;
  RunWindow window_;
};

void DropFileFormat::checkTextWriteBack(const FormatRow& row) const {
  const std::string written = onDisk(row.diskName);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
  const auto lines = crlfLines(written);
  EXPECT_EQ(static_cast<int>(lines.size()), row.lineCount);
  for (const auto& l : lines) {
    EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << "a line end other than CR LF: " << l;
  }

  auto expected = crlfLines(withEdits(original(row.diskName), row.writtenEdits));
  if (row.minutesLeftLine) {
    const std::string got = lines.at(static_cast<size_t>(row.minutesLeftLine - 1));
    std::set<std::string> allowed;
    for (int m : window_.minutesLeft(45)) allowed.insert(row.minutesLeftPrefix + std::to_string(m));
    EXPECT_TRUE(allowed.count(got))
        << "minutes left line: \"" << got << "\", allowed " << listOf(allowed);
    expected.at(static_cast<size_t>(row.minutesLeftLine - 1)) = got;
  }
  if (row.minutesUsedLine) {
    const std::string got = lines.at(static_cast<size_t>(row.minutesUsedLine - 1));
    const auto allowed = window_.minutesSince(row.logonMinute);
    EXPECT_TRUE(allowed.count(std::atoi(got.c_str())) && !got.empty())
        << "minutes used line: \"" << got << "\", allowed " << listOf(allowed);
    expected.at(static_cast<size_t>(row.minutesUsedLine - 1)) = got;
  }
  EXPECT_EQ(written, joinCrlf(expected));
  // Files read beside the drop file are not written.
  for (const auto& f : row.beside) EXPECT_EQ(onDisk(f.path), original(f.path)) << f.path;
}

void DropFileFormat::checkUntouched() const {
  for (const auto& f : files_) EXPECT_EQ(onDisk(f.path), f.bytes) << f.path << " changed";
}

// PCBOARD.SYS written back: the switches, minutes used and left, the K limit,
// graphics, exit mark, the kept character and (type 1) the kept four
// characters trimmed; every other byte as read.
void DropFileFormat::checkPcboardSys(const std::string& path, bool keptValueTrimmed) const {
  const std::string written = onDisk(path);
  ASSERT_EQ(written.size(), 128u);
  Record expected{pcboardSys("14400").bytes};
  if (keptValueTrimmed) expected.text(80, "AB  ");
  const int left = int16At(written, 109);
  EXPECT_TRUE(window_.minutesLeft(45).count(left)) << "minutes left " << left;
  const int used = int16At(written, 54);
  EXPECT_TRUE(window_.minutesSince(kPcbLogonMinute).count(used)) << "minutes used " << used;
  expected.i16(109, left).i16(54, used);
  EXPECT_EQ(written, expected.bytes) << "offsets " << differingOffsets(written, expected.bytes);
}

void DropFileFormat::checkUsersFileRecord(const std::string& expected) const {
  const std::string users = onDisk("PCB/MAIN/USERS");
  ASSERT_EQ(users.size(), 1200u);
  EXPECT_EQ(users.substr(0, 400), std::string(400, '1'));
  EXPECT_EQ(users.substr(800), std::string(400, '3'));
  const std::string record = users.substr(400, 400);
  EXPECT_EQ(record, expected) << "offsets " << differingOffsets(record, expected);
}

// USERS.SYS written back: the marker byte, the time out, the account figures,
// the expiry day number and the kept values; the rest as read.
void DropFileFormat::checkUsersSys() const {
  const std::string written = onDisk("PCB/Users.Sys");
  ASSERT_EQ(written.size(), 258u);
  const std::string timeOut = written.substr(134, 6);
  std::set<std::string> allowed;
  for (const auto& t : window_.clockTexts()) allowed.insert(t + " ");
  EXPECT_TRUE(allowed.count(timeOut))
      << "time out \"" << timeOut << "\", allowed " << listOf(allowed);
  Record expected = usersSys();
  // 12-31-99 is day 99 * 36525 / 100 + 334 + 31; the two values at 250 and
  // 254 are their low 16 bits sign-extended.
  expected.u8(39, 1)
      .text(134, timeOut)
      .i16(220, 17)
      .i16(222, 36159 + 334 + 31)
      .i32(250, -2)
      .i32(254, 5);
  EXPECT_EQ(written, expected.bytes) << "offsets " << differingOffsets(written, expected.bytes);
}

TEST_P(DropFileFormat, CallerOnStatusLineAndFileWrittenBackAfterHangUp) {
  const FormatRow& row = GetParam();
  window_.first = minuteOfDayNow();
  layOut(row);
  std::vector<std::string> args = {"ALMSG.CFG"};
  if (row.wiring == CallerWiring::stdio) args.push_back("FD");

  const std::set<std::string> before = filesUnder(dir_);
  std::string secondStatusRow;
  {
    DoorProcess door({dir_, args, doorEnvironment(dir_), row.wiring});
    ASSERT_TRUE(door.waitForCallerText("Almsgate")) << "caller:\n"
                                                    << door.caller().screenText() << "console:\n"
                                                    << door.console().screenText();
    const auto statusShown = [&] { return door.console().row(24).rfind(row.statusStart, 0) == 0; };
    ASSERT_TRUE(door.waitFor(statusShown, 5s))
        << "status line: \"" << door.console().row(24) << "\"\n"
        << door.console().screenText();
    EXPECT_NE(door.console().row(24).find("Almsgate v2.0"), std::string::npos)
        << door.console().row(24);
    secondStatusRow = door.console().row(25);
    door.caller().hangUp();
    ASSERT_EQ(door.waitExit(10s), 0) << door.console().screenText();
  }
  window_.last = minuteOfDayNow();
  EXPECT_FALSE(fs::exists(dir_ + "/LINTEL.ERR")) << readFile(dir_ + "/LINTEL.ERR");
  // Drop files are written back where they were found, whatever the case of
  // their names: the only new file is the (empty) donor file.
  std::set<std::string> expectedFiles = before;
  expectedFiles.insert("donor.dat");
  EXPECT_EQ(filesUnder(dir_), expectedFiles);
  // Minutes left stand right-aligned in columns 71 to 73 of row 25.
  const int shownLeft = std::atoi(secondStatusRow.substr(70, 3).c_str());
  EXPECT_TRUE(window_.minutesLeft(row.minutesHandedOver).count(shownLeft)) << secondStatusRow;

  switch (row.writeBack) {
    case WriteBack::text:
      checkTextWriteBack(row);
      break;
    case WriteBack::untouched:
      checkUntouched();
      break;
    case WriteBack::pcboardSys:
      checkPcboardSys("PCB/pcboard.sys", true);
      checkUsersFileRecord(callerUsersRecord().bytes);  // every field as read
      break;
    case WriteBack::usersSys: {
      checkPcboardSys("PCB/PCBOARD.SYS", false);
      // The users-file record takes the caller's figures from USERS.SYS.
      Record record = callerUsersRecord();
      record.text(25, "AKRON, OH               ")
          .text(61, "330-555-0110 ")
          .text(74, "330-555-0111 ")
          .text(98, "Y")
          .text(99, "G")
          .u8(107, 30)
          .i16(108, 99)
          .u8(110, 24)
          .i16(111, 3)
          .i16(113, 4)
          .text(123, "Pays on time                  ");
      checkUsersFileRecord(record.bytes);
      checkUsersSys();
      break;
    }
  }
}

const std::vector<FormatRow> kFormats = {
    {.name = "PcboardSys",
     .configLine1 = "C:\\PCB\\PCBOARD.SYS",
     .wiring = CallerWiring::comPort,
     .statusStart = "1 (14400E) JOHN Q PUBLIC",
     .writeBack = WriteBack::pcboardSys},
    {.name = "UsersSys",
     .configLine1 = "C:\\PCB\\USERS.SYS",
     .wiring = CallerWiring::stdio,
     .statusStart = "1 (14400E) MARY SMITH",
     .writeBack = WriteBack::usersSys},
    {.name = "DoorSys",
     .configLine1 = "DOOR.SYS",
     .wiring = CallerWiring::stdio,
     .statusStart = "3 (14400E) Walter Brennan",
     .writeBack = WriteBack::text,
     .fixture = "door_sys_remote.in",
     .diskName = "door.sys",
     .writtenEdits = {{17, "03-15-93"}, {24, "17"}},
     .lineCount = 52,
     .minutesLeftLine = 19},
    {.name = "CallInfoBbs",
     .configLine1 = "CALLINFO.BBS",
     .wiring = CallerWiring::stdio,
     .statusStart = "3 (9600E) WALTER BRENNAN",
     .writeBack = WriteBack::text,
     .fixture = "callinfo_remote.in",
     .diskName = "CallInfo.Bbs",
     .lineCount = 36,
     .minutesLeftLine = 5,
     .minutesUsedLine = 9,
     .logonMinute = 14 * 60 + 5},
    {.name = "ChainTxt",
     .configLine1 = "CHAIN.TXT",
     .wiring = CallerWiring::stdio,
     .statusStart = "1 (14400) Walter Brennan",
     .writeBack = WriteBack::untouched,
     .fixture = "chain_txt_remote.in",
     .diskName = "chain.txt",
     .minutesHandedOver = 3599 / 60},
    {.name = "DorInfoDef",
     .configLine1 = "dorinfo1.def",
     .wiring = CallerWiring::stdio,
     .statusStart = "1 (2400) WALTER BRENNAN",
     .writeBack = WriteBack::text,
     .fixture = "dorinfo_remote.in",
     .diskName = "DORINFO1.DEF",
     .writtenEdits = {{1, "THE ALMS BOARD"}, {11, " 10"}},
     .lineCount = 13,
     .minutesLeftLine = 12,
     .minutesLeftPrefix = " "},
    {.name = "SfDoorsDat",
     .configLine1 = "SFDOORS.DAT",
     .wiring = CallerWiring::stdio,
     .statusStart = "3 (2400E) WALTER BRENNAN",
     .writeBack = WriteBack::text,
     .fixture = "sfdoors_remote.in",
     .diskName = "SFDoors.Dat",
     .inputEdits = {{2, "WALTER BRENNAN  "}},
     .writtenEdits = {{2, "WALTER BRENNAN"}},
     .lineCount = 33,
     .minutesLeftLine = 7},
    {.name = "UserInfoDat",
     .configLine1 = "USERINFO.DAT",
     .wiring = CallerWiring::stdio,
     .statusStart = "3 (2400E) WALTER BRENNAN",
     .writeBack = WriteBack::text,
     .fixture = "userinfo_remote.in",
     .diskName = "USERINFO.DAT",
     .inputEdits = {{1, " WALTER BRENNAN"}},
     .writtenEdits = {{1, "WALTER BRENNAN"}},
     .lineCount = 19,
     .minutesLeftLine = 8,
     .beside = {{"Door.Sys", "userinfo_remote.door_sys"}}},
    // The logon is now, so the caller still has the smaller of the two limits.
    {.name = "GtUserBbs",
     .configLine1 = "GTUSER.BBS",
     .gtLines = {"1", "7"},
     .wiring = CallerWiring::stdio,
     .statusStart = "7 (14400) Walter Brennan",
     .writeBack = WriteBack::untouched,
     .fixture = "gtuser_remote.in",
     .diskName = "gtuser.bbs",
     .inputEdits = {{1, "A Walter Brennan DAYTON 14400,14400 ANSI 03/14/93 60 45 {now}"}}},
    // On COM1 (the serial wiring) at 14400 instead of the fixture's "0 ".
    {.name = "TriBbsSys",
     .configLine1 = "TRIBBS.SYS",
     .wiring = CallerWiring::comPort,
     .statusStart = "3 (14400E) Walter Brennan",
     .writeBack = WriteBack::text,
     .fixture = "tribbs_remote.in",
     .diskName = "TriBBS.sys",
     .inputEdits = {{12, "1"}, {13, "14400"}},
     .writtenEdits = {{5, "Y"}, {6, "Y"}, {18, "Bob Sysop"}},
     .lineCount = 18,
     .minutesLeftLine = 7},
};

INSTANTIATE_TEST_SUITE_P(EveryFormat, DropFileFormat, ::testing::ValuesIn(kFormats), testName);

// A PCBOARD.SYS whose rate reads "Local": a session for the sysop at the
// console, with no caller line. It only ends after the dialogue, so the run
// is stopped once the console shows the session.
TEST(DropFileLocalRate, PcboardSysLocalRateStartsALocalSession) {
  const std::string dir = makeWorkDir("format_pcb_local");
  fs::remove(fs::path(dir) / "DOOR.SYS");
  auto cfg = crlfLines(readFile(dir + "/ALMSG.CFG"));
  cfg.at(0) = "C:\\PCB\\PCBOARD.SYS";
  writeFile(dir + "/ALMSG.CFG", joinCrlf(cfg));
  fs::create_directories(fs::path(dir) / "PCB" / "MAIN");
  writeFile(dir + "/PCB/PCBOARD.SYS", pcboardSys("Local").bytes);
  writeFile(dir + "/PCB/PCBOARD.DAT", pcboardDat());
  writeFile(dir + "/PCB/MAIN/USERS", usersFile());

  DoorProcess door({dir, {"ALMSG.CFG"}, doorEnvironment(dir), CallerWiring::none});
  // The title page is drawn after the line is set up: a local session opens
  // no port (ALMS_COM1 is unset, and COM1 would be /dev/ttyS0).
  ASSERT_TRUE(door.waitForConsoleText("Press (ENTER) to Continue")) << door.console().screenText();
  EXPECT_EQ(door.console().row(24).rfind("1 (LOCAL) JOHN Q PUBLIC", 0), 0u)
      << door.console().row(24);
  EXPECT_FALSE(door.exited());
  EXPECT_FALSE(fs::exists(dir + "/LINTEL.ERR"));
}

// The drop file's local-display switch off: nothing is drawn for the sysop,
// but the session clock runs, so the caller keeps his time and the BBS gets
// the minutes left and used back.
TEST(DropFileLocalDisplayOff, SessionClockRunsAndIsWrittenBack) {
  struct Case {
    const char* name;
    const char* configLine1;
    std::vector<DiskFile> files;
    int minutesHandedOver;
  } cases[] = {
      {"door_sys",
       "DOOR.SYS",
       {{"DOOR.SYS", withEdits(readFile(std::string(ALMS_DEMO_DIR) + "/DOOR.SYS"), {{6, "N"}})}},
       60},
      {"pcboard_sys",
       "C:\\PCB\\PCBOARD.SYS",
       {{"PCB/PCBOARD.SYS", pcboardSys("14400").text(0, " 0").bytes},
        {"PCB/PCBOARD.DAT", pcboardDat()},
        {"PCB/MAIN/USERS", usersFile()}},
       45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = makeWorkDir(std::string("display_off_") + c.name);
    auto cfg = crlfLines(readFile(dir + "/ALMSG.CFG"));
    cfg.at(0) = c.configLine1;
    writeFile(dir + "/ALMSG.CFG", joinCrlf(cfg));
    for (const auto& f : c.files) {
      fs::create_directories((fs::path(dir) / f.path).parent_path());
      writeFile(dir + "/" + f.path, f.bytes);
    }
    RunWindow window;
    window.first = minuteOfDayNow();
    {
      DoorProcess door({dir, {"ALMSG.CFG"}, doorEnvironment(dir), CallerWiring::comPort});
      ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();  // title page
      door.caller().type("\r");
      ASSERT_TRUE(door.expectCallerBytes("Press (")) << door.caller().screenText();  // price list
      EXPECT_EQ(door.caller().received().find("time has expired"), std::string::npos);
      EXPECT_EQ(door.console().row(24), "");  // the sysop's screen stays blank
      door.caller().hangUp();
      ASSERT_EQ(door.waitExit(10s), 0);
    }
    window.last = minuteOfDayNow();
    EXPECT_FALSE(fs::exists(dir + "/LINTEL.ERR")) << readFile(dir + "/LINTEL.ERR");
    const std::string written = readFile(dir + "/" + c.files.front().path);
    if (c.configLine1 == std::string("DOOR.SYS")) {
      const auto lines = crlfLines(written);
      ASSERT_GE(lines.size(), 19u);
      EXPECT_EQ(lines[5], "N");
      EXPECT_TRUE(window.minutesLeft(c.minutesHandedOver).count(std::atoi(lines[18].c_str())))
          << "minutes left " << lines[18];
    } else {
      ASSERT_EQ(written.size(), 128u);
      EXPECT_EQ(written.substr(0, 2), " 0");
      EXPECT_TRUE(window.minutesLeft(c.minutesHandedOver).count(int16At(written, 109)))
          << "minutes left " << int16At(written, 109);
      EXPECT_TRUE(window.minutesSince(kPcbLogonMinute).count(int16At(written, 54)))
          << "minutes used " << int16At(written, 54);
    }
  }
}

}  // namespace
}  // namespace alms::e2e
