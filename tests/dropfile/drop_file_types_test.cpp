#include <gtest/gtest.h>

#include <stdexcept>

#include "dropfile/drop_files.h"
#include "dropfile/text_drop_file_fixture.h"
#include "platform/failure.h"

namespace alms {
namespace {

TEST(DropFileTypeFor, EndOfThePathInTableOrder) {
  const struct {
    const char* path;
    int16_t type;
  } cases[] = {
      {"C:\\PCB\\PCBOARD.SYS", 1},
      {"C:\\PCB\\USERS.SYS", 2},
      {"C:\\BBS\\DOOR.SYS", 3},
      {"X:\\BBS\\MYDOOR.SYS", 3},
      {"C:\\WC\\CALLINFO.BBS", 4},
      {"C:\\WWIV\\CHAIN.TXT", 5},
      {"C:\\WC\\DORINFO1.DEF", 6},
      {"C:\\RBBS\\DORINFO.DEF", 6},
      {"DORINFO", 6},
      {"C:\\SF\\SFDOORS.DAT", 7},
      {"C:\\BBS\\USERINFO.DAT", 8},
      {"C:\\GT\\GTUSER.BBS", 9},
      {"C:\\TRIBBS\\TRIBBS.SYS", 10},
      {"C:\\BBS\\door.sys", 0},
      {"C:\\DORINFO\\X.DEF", 0},
      {"C:\\DORINFO\\DOOR.SYS", 3},
      {"C:\\BBS\\DOOR.SYS.BAK", 0},
      {"", 0},
      // The name is tested before the DORINFO rule and after it.
      {"DORINFO.CHAIN.TXT", 5},
      {"\\DORINFO\\GTUSER.BBS", 9},
      {"C:\\SBBS\\DOOR32.SYS", 11},
      {"/SBBS/NODE1/DOOR32.SYS", 11},
      {"C:\\BBS\\door32.sys", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(dropFileTypeFor(c.path), c.type) << c.path;
}

class ReadDropFile : public text_test::TextDropFiles {};

TEST_F(ReadDropFile, RunsTheReaderOfTheType) {
  put("bbs/door.sys", text_test::fixture("door_sys_local.in"));
  s.dropFilePath = "C:\\BBS\\DOOR.SYS";
  readDropFile(3, s, ctx);
  EXPECT_EQ(s.dropFileType, 3);
  EXPECT_EQ(s.userName, "SYSOP");
}

// A comm type the door has no line for stops it rather than guessing one.
TEST_F(ReadDropFile, Door32UnknownCommTypeFails) {
  put("door32.sys", text_test::withLine(text_test::fixture("door32_sys_remote.in"), 1, "3"));
  s.dropFilePath = "C:\\DOOR32.SYS";
  try {
    readDropFile(dropfile_type::door32Sys, s, ctx);
    ADD_FAILURE() << "comm type 3 accepted";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::deviceUnavailable);
    EXPECT_NE(f.detail().find("comm type 3"), std::string::npos);
  }
}

TEST_F(ReadDropFile, NoReaderOutsideOneToEleven) {
  for (int16_t type : {0, 12, -1})
    EXPECT_THROW(readDropFile(type, s, ctx), std::invalid_argument) << type;
}

}  // namespace
}  // namespace alms
