#include <gtest/gtest.h>

#include "dropfile/drop_files.h"
#include "dropfile/fixtures/pcboard/pcboard_fixture.h"
#include "platform/failure.h"

namespace alms {
namespace {

class PcboardDat : public testing::PcboardNode {};

// 119 lines with the given line end; line 29 holds "USERS29".
std::string lines(const std::string& end, int count = 119) {
  std::string out;
  for (int n = 1; n <= count; ++n) out += (n == 29 ? "USERS29" : "x") + end;
  return out;
}

TEST_F(PcboardDat, LineEnds) {
  struct Case {
    const char* name;
    std::string text;
    std::string line29;
  };
  // A CR is dropped only when it comes just before an LF, so a lone CR stays inside its line.
  // Blanks around the value are not trimmed.
  const Case cases[] = {
      {"LF", lines("\n"), "USERS29"},
      {"CR LF", lines("\r\n"), "USERS29"},
      {"a lone CR stays in the line", lines("\r\n").replace(84, 7, "USE\rS29"), "USE\rS29"},
      {"last line without an end", lines("\n").substr(0, lines("\n").size() - 1), "USERS29"},
      {"line 119 empty", lines("\n", 118) + "\r\n", "USERS29"},
      {"blanks kept", lines("\n").replace(56, 7, " C:\\U "), " C:\\U "},
  };
  for (const auto& c : cases) {
    put("PCB/PCBOARD.DAT", c.text);
    session.dropFileType = DropFileType::pcboardSys;
    session.dropFilePath = "C:\\PCB\\PCBOARD.SYS";
    readPcboardDat(session, ctx);
    EXPECT_EQ(session.usersFilePath, c.line29) << c.name;
  }
}

TEST_F(PcboardDat, FewerThan119LinesIsInputPastEnd) {
  for (const std::string& text : {lines("\r\n", 118), lines("\n", 28), std::string()}) {
    put("PCB/PCBOARD.DAT", text);
    session.dropFileType = DropFileType::pcboardSys;
    session.dropFilePath = "C:\\PCB\\PCBOARD.SYS";
    try {
      readPcboardDat(session, ctx);
      ADD_FAILURE() << text.size();
    } catch (const Failure& e) {
      EXPECT_EQ(e.errorNumber(), error::inputPastEnd);
    }
  }
}

TEST_F(PcboardDat, MissingIsFileNotFound) {
  session.dropFileType = DropFileType::pcboardSys;
  session.dropFilePath = "C:\\PCB\\PCBOARD.SYS";
  try {
    readPcboardDat(session, ctx);
    FAIL();
  } catch (const Failure& e) {
    EXPECT_EQ(e.errorNumber(), error::fileNotFound);
  }
}

TEST_F(PcboardDat, PathDerivedFromTheDropFileOrTakenFromPcbdat) {
  // ELSE is created first so that MY.DAT can be put in it.
  std::filesystem::create_directories(file("ELSE"));
  put("PCB/PCBOARD.DAT", testing::pcboardDat("FROM-BESIDE"));
  put("ELSE/MY.DAT", testing::pcboardDat("FROM-PCBDAT"));
  struct Case {
    DropFileType type;
    const char* dropFile;
    const char* pcbdat;
    const char* usersFile;
  };
  const Case cases[] = {
      {DropFileType::pcboardSys, "C:\\PCB\\PCBOARD.SYS", "", "FROM-BESIDE"},
      {DropFileType::pcboardSys, "C:\\PCB\\PCBOARD.SYS  ", "", "FROM-BESIDE"},  // trimmed first
      {DropFileType::usersSys, "C:\\PCB\\USERS.SYS", "", "FROM-BESIDE"},
      {DropFileType::pcboardSys, "C:\\PCB\\PCBOARD.SYS", "C:\\ELSE\\MY.DAT", "FROM-PCBDAT"},
      {DropFileType::usersSys, "C:\\PCB\\USERS.SYS", "C:\\ELSE\\MY.DAT", "FROM-PCBDAT"},
  };
  for (const auto& c : cases) {
    // An empty PCBDAT falls back to the file beside the drop file, with trailing blanks trimmed
    // from the path before its directory is taken.
    env.set("PCBDAT", c.pcbdat);
    session.dropFileType = c.type;
    session.dropFilePath = c.dropFile;
    readPcboardDat(session, ctx);
    EXPECT_EQ(session.usersFilePath, c.usersFile)
        << static_cast<int>(c.type) << " " << c.dropFile << " " << c.pcbdat;
  }
}

// The whole read honours PCBDAT for both types.
TEST_F(PcboardDat, PcbdatLeadsBothReadersToAnotherUsersFile) {
  std::filesystem::create_directories(file("ALT"));
  put("ALT/PCBOARD.DAT", testing::pcboardDat("C:\\ALT\\USERS"));
  // The caller's record is the second in ALT/USERS, after one other user. Its city field at offset
  // 25 is changed so the test can tell which users file was read.
  put("ALT/USERS",
      otherUser(1) + testing::callerUsersRecord().text(25, "ALT CITY                ").data);
  env.set("PCBDAT", "C:\\ALT\\PCBOARD.DAT");
  for (int16_t type : {1, 2}) {
    CallerSession s;
    if (type == 1) {
      layOutType1();
      s.dropFilePath = session.dropFilePath;
      readPcboardSys(s, ctx);
      EXPECT_EQ(s.city, "ALT CITY");  // type 2 takes no city from the users file
    } else {
      layOutType2();
      s.dropFilePath = session.dropFilePath;
      readUsersSys(s, ctx);
    }
    EXPECT_EQ(s.usersFilePath, "C:\\ALT\\USERS") << type;
    // Both readers keep the raw users record, so these city bytes prove that the ALT file was read
    // for type 2 as well.
    EXPECT_EQ(s.kept.usersFileRecord.substr(25, 8), "ALT CITY") << type;
  }
}

}  // namespace
}  // namespace alms
