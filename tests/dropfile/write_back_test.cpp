/*
 * Checks how writeBack dispatches on the session's drop-file type. Unknown types return false and
 * write nothing. CHAIN.TXT, GTUSER.BBS and DOOR32.SYS return true and leave the file as the BBS
 * wrote it. The two PCBoard types go to their own record writers.
 */
#include <gtest/gtest.h>

#include "dropfile/drop_files.h"
#include "dropfile/fixtures/pcboard/pcboard_fixture.h"

namespace alms {
namespace {

class WriteBack : public testing::PcboardNode {};

TEST_F(WriteBack, UnknownTypeWritesNothingAndSaysSo) {
  // 0, 12 and -1 are cast into the enum without being any known type, including a negative value.
  for (int16_t type : {0, 12, -1}) {
    session.dropFileType = static_cast<DropFileType>(type);
    EXPECT_FALSE(writeBack(session, ctx)) << type;
  }
}

TEST_F(WriteBack, ReadOnlyFormatsAreLeftUntouched) {
  const std::pair<DropFileType, std::string> cases[] = {{DropFileType::chainTxt, "CHAIN.TXT"},
                                                        {DropFileType::gtUser, "GTUSER.BBS"},
                                                        {DropFileType::door32Sys, "DOOR32.SYS"}};
  for (const auto& [type, name] : cases) {
    put(name, "as the BBS wrote it\r\n");
    session.dropFileType = type;
    session.dropFilePath = "C:\\" + name;
    EXPECT_TRUE(writeBack(session, ctx)) << name;
    EXPECT_EQ(get(name), "as the BBS wrote it\r\n") << name;
  }
}

TEST_F(WriteBack, PcboardTypesGoToTheirRecordWriters) {
  layOutType1();
  readPcboardSys(session, ctx);
  session.minutesLeftNow = 3;
  EXPECT_TRUE(writeBack(session, ctx));
  // For type 1, minutesLeftNow lands at offset 109 of PCBOARD.SYS.
  EXPECT_EQ(get("PCB/PCBOARD.SYS")[109], 3);

  CallerSession s;
  layOutType2();
  s.dropFilePath = session.dropFilePath;
  readUsersSys(s, ctx);
  EXPECT_TRUE(writeBack(s, ctx));
  // Offset 39 of USERS.SYS becomes 1, as in the full write-back test, which shows the type-2
  // writer ran.
  EXPECT_EQ(get("PCB/USERS.SYS")[39], 1);
}

}  // namespace
}  // namespace alms
