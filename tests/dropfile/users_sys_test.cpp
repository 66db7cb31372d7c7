/*
 * Runs readUsersSys and writeUsersSys against a PCBoard node that the PcboardNode fixture lays out
 * for drop-file type 2, where PCBOARD.SYS, the users file and USERS.SYS sit together. Reading
 * takes the line fields from PCBOARD.SYS, the caller's record from the users file and the caller's
 * own fields from USERS.SYS. It also keeps the raw USERS.SYS bytes in the session for the
 * write-back. A bad input ends the run either with a DropFileAbort of a given kind or with a
 * Failure that carries an error number and a location. Writing goes in order: users file, then
 * PCBOARD.SYS, then USERS.SYS. It changes only fixed offsets in each.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/fixtures/pcboard/pcboard_fixture.h"
#include "platform/failure.h"

namespace alms {
namespace {

using testing::Bytes;

class UsersSys : public testing::PcboardNode {};

TEST_F(UsersSys, ReadsPcboardSysBesideItTheUsersFileAndItsOwnRecord) {
  layOutType2();
  session.minutesUsed = -7;  // not in this type's PCBOARD.SYS fields
  readUsersSys(session, ctx);
  const CallerSession& s = session;

  EXPECT_EQ(s.dropFileType, DropFileType::usersSys);
  EXPECT_EQ(s.baudRate, "14400");
  EXPECT_EQ(s.minutesLeft, 45);
  EXPECT_EQ(s.userRecord, 2);
  EXPECT_EQ(s.firstName, "JOHN");
  EXPECT_EQ(s.minutesUsed, -7);
  EXPECT_EQ(s.comPort, 2);

  EXPECT_EQ(s.lastDateOn, "03-15-93");
  EXPECT_EQ(s.lastNewFilesScan, "930310");
  EXPECT_EQ(s.expirationDate, "991231");

  // NUL padding reads as blank padding.
  EXPECT_EQ(s.userName, "MARY SMITH");
  EXPECT_EQ(s.city, "AKRON, OH");
  EXPECT_EQ(s.userComment, "Pays on time");
  EXPECT_EQ(s.dataPhone, "330-555-0110");
  EXPECT_EQ(s.homePhone, "330-555-0111");
  EXPECT_EQ(s.expertMode, "Y");
  EXPECT_EQ(s.defaultProtocol, "G");
  EXPECT_EQ(s.securityLevel, 30);
  EXPECT_EQ(s.timesOn, 99);
  EXPECT_EQ(s.pageLength, 24);
  EXPECT_EQ(s.uploads, 3);
  EXPECT_EQ(s.downloads, 4);
  EXPECT_EQ(s.minutesToday, 17);
  EXPECT_EQ(s.messagesLeft, 5);  // low 16 bits of 0x00020005
  // The whole record is kept byte for byte, NUL padding included, and the write-back starts from
  // this copy.
  EXPECT_EQ(s.kept.usersSysRecord, testing::nulPaddedUsersSys().data);
}

TEST_F(UsersSys, ExpertModeOnlyForByteOne) {
  // Only the byte value 1 means expert; the letter 'Y' and 255 both read as N.
  for (auto [byte, mode] : {std::pair{1, "Y"}, {0, "N"}, {'Y', "N"}, {255, "N"}}) {
    layOutType2(testing::nulPaddedUsersSys().u8(140, byte));
    readUsersSys(session, ctx);
    EXPECT_EQ(session.expertMode, mode) << byte;
  }
}

TEST_F(UsersSys, UnreadablePcboardSysEndsTheRun) {
  // A missing file and a file cut to 127 bytes must both abort with pcboardSysUnreadable, and the
  // session's type is already set before the abort.
  for (bool missing : {true, false}) {
    layOutType2();
    if (missing)
      std::filesystem::remove(file("PCB/PCBOARD.SYS"));
    else
      put("PCB/PCBOARD.SYS", testing::remotePcboardSys().data.substr(0, 127));
    try {
      readUsersSys(session, ctx);
      // Reaching this line means nothing was thrown; the bool tells which of the two cases let it
      // through.
      ADD_FAILURE() << missing;
    } catch (const DropFileAbort& a) {
      EXPECT_EQ(a.kind, DropFileAbort::Kind::pcboardSysUnreadable);
    }
    EXPECT_EQ(session.dropFileType, DropFileType::usersSys);
  }
}

TEST_F(UsersSys, EmptyRateInPcboardSysEndsSilently) {
  layOutType2();
  // Five blanks at offset 18 give an empty rate, which ends the run with a DropFileAbort rather
  // than a Failure.
  put("PCB/PCBOARD.SYS", testing::remotePcboardSys().text(18, "     ").data);
  try {
    readUsersSys(session, ctx);
    FAIL();
  } catch (const DropFileAbort& a) {
    EXPECT_EQ(a.kind, DropFileAbort::Kind::emptyRate);
  }
}

TEST_F(UsersSys, MissingUsersSysIsFileNotFoundAtThePcboardPlace) {
  layOutType2();
  std::filesystem::remove(file("PCB/USERS.SYS"));
  try {
    readUsersSys(session, ctx);
    FAIL();
  } catch (const Failure& e) {
    EXPECT_EQ(e.errorNumber(), error::fileNotFound);
    EXPECT_EQ(e.location(), 50);
  }
}

TEST_F(UsersSys, WriteBackChangesOnlyTheListedOffsets) {
  layOutType2();
  readUsersSys(session, ctx);
  session.minutesLeftNow = 40;
  session.minutesUsed = 20;
  session.timePenalty = 5;
  session.expirationDate = "930315";
  session.securityLevel = 31;
  writeUsersSys(session, ctx);

  // The expiry 930315 goes to offset 222 as a day count: 93*36525/100 = 33968, plus 59 days for
  // January and February, plus 15, gives 34042.
  const std::string usersSys = testing::nulPaddedUsersSys()
                                   .u8(39, 1)
                                   .text(134, "09:15 ")
                                   .i16(145, 31)
                                   .i16(220, 22)
                                   .i16(222, 34042)
                                   .i32(250, -2)
                                   .i32(254, 5)  // 16-bit values sign-extended
                                   .data;
  EXPECT_EQ(get("PCB/USERS.SYS"), usersSys)
      << testing::differingOffsets(get("PCB/USERS.SYS"), usersSys);

  // Offset 80 is not written for this type.
  const std::string pcboard = testing::remotePcboardSys().i16(54, 20).i16(109, 40).data;
  // In PCBOARD.SYS only the two minute fields move: 20 at offset 54 and 40 at offset 109.
  EXPECT_EQ(get("PCB/PCBOARD.SYS"), pcboard)
      << testing::differingOffsets(get("PCB/PCBOARD.SYS"), pcboard);

  // The users file takes the session's values, here those of USERS.SYS.
  const std::string user = testing::callerUsersRecord()
                               .text(25, "AKRON, OH               ")
                               .text(61, "330-555-0110 ")
                               .text(74, "330-555-0111 ")
                               .text(98, "Y")
                               .text(99, "G")
                               .u8(107, 31)
                               .i16(108, 99)
                               .u8(110, 24)
                               .i16(111, 3)
                               .i16(113, 4)
                               .text(123, "Pays on time                  ")
                               .text(185, "930315")
                               .data;
  // The users-file record takes its city, phones, comment and counters from the session, here read
  // from USERS.SYS. It also takes the new security level 31 at offset 107 and the expiry at 185.
  EXPECT_EQ(callerRecordOnDisk(), user) << testing::differingOffsets(callerRecordOnDisk(), user);
}

// An expiry of 12-31-26 is in 2026: written as 1926 the BBS would see an
// account expired long ago.
TEST_F(UsersSys, ExpiryBelowYear80IsWrittenAsThe2000s) {
  layOutType2();
  readUsersSys(session, ctx);
  session.expirationDate = "261231";
  writeUsersSys(session, ctx);
  const std::string written = get("PCB/USERS.SYS");
  // The record keeps its read length of 258 bytes, so the two bytes at 222 and 223 hold the
  // little-endian day count.
  ASSERT_EQ(written.size(), 258u);
  const int day = static_cast<uint8_t>(written[222]) | static_cast<uint8_t>(written[223]) << 8;
  // For 261231 the year 26 is taken as 126 after 1900: 126*36525/100 = 46021, plus 334 days before
  // December, plus 31, gives 46386.
  EXPECT_EQ(day, 126 * 36525 / 100 + 334 + 31);
}

TEST_F(UsersSys, WritesUsersFileThenPcboardSysThenUsersSys) {
  layOutType2();
  readUsersSys(session, ctx);
  session.securityLevel = 31;
  // PCBOARD.SYS can no longer be written (a directory stands in its place).
  std::filesystem::remove(file("PCB/PCBOARD.SYS"));
  std::filesystem::create_directory(file("PCB/PCBOARD.SYS"));
  // The users file is written first, so it already holds 31 at offset 107. USERS.SYS comes after
  // the failed PCBOARD.SYS write, so it stays as read.
  EXPECT_THROW(writeUsersSys(session, ctx), Failure);
  EXPECT_EQ(static_cast<unsigned char>(callerRecordOnDisk()[107]), 31);
  EXPECT_EQ(get("PCB/USERS.SYS"), testing::nulPaddedUsersSys().data);
}

// Time given or taken by the sysop stops at the field's ends, never wraps
// and never fails the write-back.
TEST_F(UsersSys, MinutesTodayStopAtTheFieldsEnds) {
  for (const auto& [penalty, written] :
       {std::pair<int16_t, int16_t>{32767, 32767}, {-32768, -32751}}) {
    layOutType2();
    CallerSession s;
    s.dropFilePath = session.dropFilePath;
    readUsersSys(s, ctx);
    s.timePenalty = penalty;
    writeUsersSys(s, ctx);
    CallerSession back;
    back.dropFilePath = session.dropFilePath;
    readUsersSys(back, ctx);
    EXPECT_EQ(back.minutesToday, written) << penalty;
  }
}

TEST_F(UsersSys, ValuesBeyondTheirFieldsAreOverflow) {
  struct Case {
    const char* name;
    void (*change)(CallerSession&);
  };
  // Each change puts one session value outside what its USERS.SYS field can hold, and the write
  // must fail with overflow.
  const Case cases[] = {
      {"security level past a byte", [](CallerSession& s) { s.securityLevel = 300; }},
      {"expiration before 1900", [](CallerSession& s) { s.expirationDate = "-10315"; }},
  };
  for (const auto& c : cases) {
    layOutType2();
    CallerSession s;
    s.dropFilePath = session.dropFilePath;
    readUsersSys(s, ctx);
    c.change(s);
    try {
      writeUsersSys(s, ctx);
      ADD_FAILURE() << c.name;
    } catch (const Failure& e) {
      EXPECT_EQ(e.errorNumber(), error::overflow) << c.name;
    }
    // After the overflow, USERS.SYS must still hold exactly the bytes that were read.
    EXPECT_EQ(get("PCB/USERS.SYS"), testing::nulPaddedUsersSys().data) << c.name;
  }
}

}  // namespace
}  // namespace alms
