/*
 * Checks how a drop-file path is mapped to its type and that readDropFile dispatches to the reader
 * for that type. Matching is case-sensitive on the end of the path and follows a table order. The
 * rule for DORINFO names sits within that order, so a name that also matches a table entry can win
 * over it. The ReadDropFile fixture lays out fixture files for the readers to read.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "dropfile/drop_files.h"
#include "dropfile/text_drop_file_fixture.h"
#include "platform/failure.h"

namespace alms {
namespace {

// A lower-case name or a trailing extra extension matches nothing. Ending in DOOR.SYS is enough,
// so MYDOOR.SYS counts as DOOR.SYS, while DOOR32.SYS has its own type.
TEST(DropFileTypeFor, EndOfThePathInTableOrder) {
  const struct {
    const char* path;
    DropFileType type;
  } cases[] = {
      {"C:\\PCB\\PCBOARD.SYS", DropFileType::pcboardSys},
      {"C:\\PCB\\USERS.SYS", DropFileType::usersSys},
      {"C:\\BBS\\DOOR.SYS", DropFileType::doorSys},
      {"X:\\BBS\\MYDOOR.SYS", DropFileType::doorSys},
      {"C:\\WC\\CALLINFO.BBS", DropFileType::callInfo},
      {"C:\\WWIV\\CHAIN.TXT", DropFileType::chainTxt},
      {"C:\\WC\\DORINFO1.DEF", DropFileType::dorInfo},
      {"C:\\RBBS\\DORINFO.DEF", DropFileType::dorInfo},
      {"DORINFO", DropFileType::dorInfo},
      {"C:\\SF\\SFDOORS.DAT", DropFileType::sfDoors},
      {"C:\\BBS\\USERINFO.DAT", DropFileType::userInfo},
      {"C:\\GT\\GTUSER.BBS", DropFileType::gtUser},
      {"C:\\TRIBBS\\TRIBBS.SYS", DropFileType::triBbs},
      {"C:\\BBS\\door.sys", DropFileType::none},
      {"C:\\DORINFO\\X.DEF", DropFileType::none},
      {"C:\\DORINFO\\DOOR.SYS", DropFileType::doorSys},
      {"C:\\BBS\\DOOR.SYS.BAK", DropFileType::none},
      {"", DropFileType::none},
      // The name is tested before the DORINFO rule and after it.
      {"DORINFO.CHAIN.TXT", DropFileType::chainTxt},
      {"\\DORINFO\\GTUSER.BBS", DropFileType::gtUser},
      {"C:\\SBBS\\DOOR32.SYS", DropFileType::door32Sys},
      {"/SBBS/NODE1/DOOR32.SYS", DropFileType::door32Sys},
      {"C:\\BBS\\door32.sys", DropFileType::none},
  };
  for (const auto& c : cases) EXPECT_EQ(dropFileTypeFor(c.path), c.type) << c.path;
}

class ReadDropFile : public text_test::TextDropFiles {};

TEST_F(ReadDropFile, RunsTheReaderOfTheType) {
  put("bbs/door.sys", text_test::fixture("door_sys_local.in"));
  s.dropFilePath = "C:\\BBS\\DOOR.SYS";
  readDropFile(DropFileType::doorSys, s, ctx);
  EXPECT_EQ(s.dropFileType, DropFileType::doorSys);
  EXPECT_EQ(s.userName, "SYSOP");
}

// A comm type the door has no line for stops it rather than guessing one.
TEST_F(ReadDropFile, Door32UnknownCommTypeFails) {
  // Replaces the comm type with "3" so the reader meets a value it has no handling for. It must
  // report deviceUnavailable and name the type in the detail.
  put("door32.sys", text_test::withLine(text_test::fixture("door32_sys_remote.in"), 1, "3"));
  s.dropFilePath = "C:\\DOOR32.SYS";
  try {
    readDropFile(DropFileType::door32Sys, s, ctx);
    ADD_FAILURE() << "comm type 3 accepted";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::deviceUnavailable);
    EXPECT_NE(f.detail().find("comm type 3"), std::string::npos);
  }
}

TEST_F(ReadDropFile, NoReaderOutsideOneToEleven) {
  // Values outside the enumerators that have readers are cast in to show that dispatch throws
  // invalid_argument instead of reading.
  for (int16_t type : {0, 12, -1}) {
    EXPECT_THROW(readDropFile(static_cast<DropFileType>(type), s, ctx), std::invalid_argument)
        << type;
  }
}

}  // namespace
}  // namespace alms
