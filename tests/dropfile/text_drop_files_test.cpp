// Each text format read from a remote caller's and a local session's file,
// checked field by field, then written back after the session changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "dropfile/drop_files.h"
#include "dropfile/text_drop_file_fixture.h"

namespace alms::text_test {
namespace {

using Writer = void (*)(const CallerSession&, const DropFileContext&);

struct Case {
  const char* name;                      // fixture files <name>.in, .fields and .out
  const char* dosPath;                   // as configured, upper case
  const char* diskName;                  // as the BBS created it on drive C:
  Writer writer;                         // nullptr: the format is never written back
  const char* doorSysFixture = nullptr;  // USERINFO.DAT: the DOOR.SYS beside it
  const char* doorSysDiskName = nullptr;
};

const Case kCases[] = {
    {"door_sys_remote", "C:\\BBS\\NODE3\\DOOR.SYS", "bbs/node3/door.sys", writeDoorSys},
    {"door_sys_local", "C:\\BBS\\DOOR.SYS", "BBS/Door.Sys", writeDoorSys},
    {"callinfo_remote", "C:\\WC\\CALLINFO.BBS", "wc/CallInfo.Bbs", writeCallInfo},
    {"callinfo_local", "C:\\WC\\CALLINFO.BBS", "WC/CALLINFO.BBS", writeCallInfo},
    {"chain_txt_remote", "C:\\WWIV\\CHAIN.TXT", "wwiv/chain.txt", nullptr},
    {"chain_txt_local", "C:\\WWIV\\CHAIN.TXT", "WWIV/CHAIN.TXT", nullptr},
    {"dorinfo_remote", "C:\\WC\\DORINFO3.DEF", "WC/dorinfo3.def", writeDorInfo},
    {"dorinfo_local", "C:\\RBBS\\DORINFO.DEF", "rbbs/DorInfo.Def", writeDorInfo},
    {"sfdoors_remote", "C:\\SF\\SFDOORS.DAT", "sf/sfdoors.dat", writeSfDoors},
    {"sfdoors_local", "C:\\SF\\SFDOORS.DAT", "SF/SFDOORS.DAT", writeSfDoors},
    {"userinfo_remote", "C:\\BBS\\USERINFO.DAT", "bbs/UserInfo.Dat", writeUserInfo,
     "userinfo_remote.door_sys", "bbs/door.sys"},
    {"userinfo_local", "C:\\BBS\\USERINFO.DAT", "BBS/USERINFO.DAT", writeUserInfo,
     "door_sys_local.in", "BBS/DOOR.SYS"},
    {"gtuser_remote", "C:\\GT\\GTUSER.BBS", "gt/gtuser.bbs", nullptr},
    {"gtuser_local", "C:\\GT\\GTUSER.BBS", "GT/GTUSER.BBS", nullptr},
    {"tribbs_remote", "C:\\TRIBBS\\TRIBBS.SYS", "tribbs/tribbs.sys", writeTriBbs},
    {"tribbs_local", "C:\\TRIBBS\\TRIBBS.SYS", "TRIBBS/TriBBS.SYS", writeTriBbs},
    {"door32_sys_remote", "C:\\SBBS\\NODE3\\DOOR32.SYS", "sbbs/node3/door32.sys", nullptr},
    {"door32_sys_local", "C:\\MYSTIC\\DOOR32.SYS", "mystic/Door32.Sys", nullptr},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// What start-up and the sysop do between reading and writing back.
void changeSession(CallerSession& s) {
  s.localOnly = s.baudRate == "LOCAL";
  s.minutesLeftNow = 17;
  s.securityLevel += 1;
  s.printerOn = !s.printerOn;
}

std::vector<Case> writtenCases() {
  std::vector<Case> out;
  for (const Case& c : kCases) {
    if (c.writer) out.push_back(c);
  }
  return out;
}

class TextFormats : public TextDropFiles, public ::testing::WithParamInterface<Case> {
 protected:
  void readCase(const Case& c) {
    put(c.diskName, fixture(std::string(c.name) + ".in"));
    if (c.doorSysFixture) put(c.doorSysDiskName, fixture(c.doorSysFixture));
    s.dropFilePath = c.dosPath;
    readDropFile(dropFileTypeFor(c.dosPath), s, ctx);
  }
};

TEST_P(TextFormats, ReadsEveryField) {
  const Case& c = GetParam();
  readCase(c);
  EXPECT_EQ(describe(s), fixture(std::string(c.name) + ".fields"));
}

class WrittenFormats : public TextFormats {};

TEST_P(WrittenFormats, WriteBackInPlaceWithCrLf) {
  const Case& c = GetParam();
  readCase(c);
  changeSession(s);
  c.writer(s, ctx);
  EXPECT_EQ(get(c.diskName), fixture(std::string(c.name) + ".out"));
  // Rewritten under the name found, not created again under the configured one.
  const auto folder = (std::filesystem::path(dir.path()) / c.diskName).parent_path();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}),
            c.doorSysFixture ? 2 : 1);
}

auto caseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Fixtures, TextFormats, ::testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(Fixtures, WrittenFormats, ::testing::ValuesIn(writtenCases()), caseName);

TEST_F(TextDropFiles, LfOnlyFileReadsLikeCrLf) {
  put("bbs/node3/door.sys", fixture("door_sys_remote_lf.in"));
  s.dropFilePath = "C:\\BBS\\NODE3\\DOOR.SYS";
  readDoorSys(s, ctx);
  EXPECT_EQ(describe(s), fixture("door_sys_remote.fields"));
}

}  // namespace
}  // namespace alms::text_test
