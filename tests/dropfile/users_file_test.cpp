/*
 * Checks how users_file moves a caller's record between the BBS's bytes and a CallerSession: take
 * reads fields in, and updated returns the record with the session's values written back. For the
 * USERS.SYS drop-file type, take copies only the three dates and leaves the session's other fields
 * as they were. Counters are written as 16 bits.
 */
#include "dropfile/users_file.h"

#include <gtest/gtest.h>

#include "dropfile/fixtures/pcboard/pcboard_fixture.h"

namespace alms {
namespace {

TEST(UsersFile, Type2TakesOnlyTheDates) {
  CallerSession s;
  s.dropFileType = DropFileType::usersSys;
  s.city = "FROM USERS.SYS";
  s.securityLevel = 30;
  users_file::take(s, testing::callerUsersRecord().data);
  EXPECT_EQ(s.lastDateOn, "03-15-93");
  EXPECT_EQ(s.lastNewFilesScan, "930310");
  EXPECT_EQ(s.expirationDate, "991231");
  EXPECT_EQ(s.city, "FROM USERS.SYS");
  EXPECT_EQ(s.securityLevel, 30);
}

TEST(UsersFile, CountersKeepTheirLow16Bits) {
  struct Case {
    int32_t value;
    int written;
  };
  // 65537 is 0x10001, so its low 16 bits give 1. 40000 is past 32767, so it reads back as 40000 -
  // 65536 = -25536 in a signed 16-bit field. -1 stays -1.
  for (const auto& c : {Case{7, 7}, Case{65537, 1}, Case{40000, 40000 - 65536}, Case{-1, -1}}) {
    CallerSession s;
    s.dropFileType = DropFileType::pcboardSys;
    users_file::take(s, testing::callerUsersRecord().data);
    s.uploads = c.value;
    s.downloads = c.value;
    const std::string expected =
        testing::callerUsersRecord().i16(111, c.written).i16(113, c.written).data;
    EXPECT_EQ(users_file::updated(s), expected) << c.value;
  }
}

TEST(UsersFile, LastDateOnGoesBackAsYymmdd) {
  CallerSession s;
  s.dropFileType = DropFileType::pcboardSys;
  users_file::take(s, testing::callerUsersRecord().data);
  for (auto [date, field] : {std::pair{"12-10-94", "941210"}, {"03/15/93", "930315"}}) {
    s.lastDateOn = date;
    // Offset 87 holds six bytes, year first: 12-10-94 becomes 941210, and the slash form 03/15/93
    // reshapes the same way.
    EXPECT_EQ(users_file::updated(s).substr(87, 6), field) << date;
  }
}

// A date that did not read as a whole mm-dd-yy cannot be reshaped back: the
// BBS's six bytes go back as they were.
TEST(UsersFile, LastDateThatIsNoWholeDateKeepsTheBytesRead) {
  const char* const fields[] = {"      ", "9303  ", "  9303", "93 315", "ab0315", "930315"};
  for (const char* field : fields) {
    CallerSession s;
    s.dropFileType = DropFileType::pcboardSys;
    users_file::take(s, testing::callerUsersRecord().text(87, field).data);
    EXPECT_EQ(users_file::updated(s).substr(87, 6), field)
        << '"' << field << "\" read as \"" << s.lastDateOn << '"';
  }
}

}  // namespace
}  // namespace alms
