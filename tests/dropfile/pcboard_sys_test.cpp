/*
 * Covers readPcboardSys and writePcboardSys. They read a PCBoard node record from PCBOARD.SYS and
 * the caller's record from the users file that PCBOARD.DAT names, fill the CallerSession from
 * both, and later write both back. The raw bytes of each record are kept in session.kept, so a
 * write changes only the fields the door manages and leaves the rest as read. Conditions that end
 * the run, such as an empty rate or a missing node file, throw DropFileAbort. Bad records, missing
 * files and values too large to store throw a Failure with an error number.
 */
#include <gtest/gtest.h>

#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/fixtures/pcboard/pcboard_fixture.h"
#include "platform/failure.h"

namespace alms {
namespace {

using testing::Bytes;
using testing::PcboardNode;

class PcboardSys : public PcboardNode {};

TEST_F(PcboardSys, ReadsTheNodeRecordAndTheCallersUsersRecord) {
  layOutType1();
  readPcboardSys(session, ctx);
  const CallerSession& s = session;

  EXPECT_EQ(s.dropFileType, DropFileType::pcboardSys);
  EXPECT_EQ(s.baudRate, "14400");
  EXPECT_TRUE(s.localDisplay);
  EXPECT_FALSE(s.printerOn);
  EXPECT_FALSE(s.pageBell);
  EXPECT_TRUE(s.callerAlarm);
  EXPECT_EQ(s.exitMark, "");
  EXPECT_TRUE(s.errorCorrected);
  EXPECT_EQ(s.graphicsText, "Y");
  EXPECT_TRUE(s.colourMode);
  EXPECT_EQ(s.userRecord, 2);
  EXPECT_EQ(s.firstName, "JOHN");
  EXPECT_EQ(s.logonMinute, 555);
  EXPECT_EQ(s.minutesUsed, 12);
  EXPECT_EQ(s.logonTime, "09:15");
  // The node record holds the limit in kilobytes, and the session holds it in bytes.
  EXPECT_EQ(s.downloadLimitBytes, 512 * 1024);
  EXPECT_EQ(s.userName, "JOHN Q PUBLIC");
  EXPECT_EQ(s.minutesLeft, 45);
  EXPECT_EQ(s.nodeNumber, 1);
  EXPECT_EQ(s.comPort, 2);

  // From here on the fields come from the caller's record in the users file named by PCBOARD.DAT.
  EXPECT_EQ(s.usersFilePath, "C:\\PCB\\MAIN\\USERS");
  EXPECT_EQ(s.city, "SPRINGFIELD, IL");
  EXPECT_EQ(s.dataPhone, "217-555-0100");
  EXPECT_EQ(s.homePhone, "217-555-0199");
  EXPECT_EQ(s.lastDateOn, "03-15-93");
  EXPECT_EQ(s.expertMode, "N");
  EXPECT_EQ(s.defaultProtocol, "Z");
  EXPECT_EQ(s.lastNewFilesScan, "930310");
  EXPECT_EQ(s.securityLevel, 20);
  EXPECT_EQ(s.timesOn, 41);
  EXPECT_EQ(s.pageLength, 23);
  EXPECT_EQ(s.uploads, 7);
  EXPECT_EQ(s.downloads, 9);
  // The comment keeps its trailing blanks, unlike the city.
  EXPECT_EQ(s.userComment, "Likes doors                   ");
  EXPECT_EQ(s.expirationDate, "991231");

  EXPECT_EQ(s.kept.pcboardSysRecord, testing::remotePcboardSys().data);
  EXPECT_EQ(s.kept.usersFileRecord, testing::callerUsersRecord().data);
}

TEST_F(PcboardSys, FieldVariants) {
  struct Case {
    const char* name;
    Bytes record;
    std::string CallerSession::*field;
    std::string expected;
  };
  // Each case patches one field of the node record. The rate at 18 is trimmed and "Local" reads as
  // LOCAL. Any graphics byte other than Y reads as N. The exit mark at 8 is taken as it is.
  const Case cases[] = {
      {"local rate", testing::remotePcboardSys().text(18, "Local"), &CallerSession::baudRate,
       "LOCAL"},
      {"rate trimmed", testing::remotePcboardSys().text(18, " 2400"), &CallerSession::baudRate,
       "2400"},
      {"graphics not Y", testing::remotePcboardSys().text(11, "y"), &CallerSession::graphicsText,
       "N"},
      {"exit mark", testing::remotePcboardSys().text(8, "X"), &CallerSession::exitMark, "X"},
  };
  for (const auto& c : cases) {
    layOutType1(c.record);
    // A fresh session for each case so that nothing carries over from the previous read.
    CallerSession fresh;
    fresh.dropFilePath = session.dropFilePath;
    readPcboardSys(fresh, ctx);
    EXPECT_EQ(fresh.*c.field, c.expected) << c.name;
  }
}

TEST_F(PcboardSys, NodeIsAByteWhileThePortIsADigit) {
  struct Case {
    int nodeByte;
    char portChar;
    int16_t node, port;
  };
  // Offset 111 is a binary byte, so the character '1' reads as 49 and 200 as 200. Offset 125 is a
  // digit character, so a byte value of 1 or a blank gives port 0.
  const Case cases[] = {{1, '2', 1, 2}, {3, '4', 3, 4}, {'1', 1, 49, 0}, {200, ' ', 200, 0}};
  for (const auto& c : cases) {
    layOutType1(testing::remotePcboardSys().u8(111, c.nodeByte).u8(125, c.portChar));
    readPcboardSys(session, ctx);
    EXPECT_EQ(session.nodeNumber, c.node);
    EXPECT_EQ(session.comPort, c.port);
  }
}

TEST_F(PcboardSys, BlankLastDateReadsAsDashes) {
  layOutType1();
  put("PCB/MAIN/USERS", otherUser(1) + testing::callerUsersRecord().text(87, "      ").data);
  readPcboardSys(session, ctx);
  // A blank last-on date reads as "--" and is written back as six blanks, not reshaped into
  // "----".
  EXPECT_EQ(session.lastDateOn, "--");
  writePcboardSys(session, ctx);
  EXPECT_EQ(callerRecordOnDisk().substr(87, 6), "      ");
}

TEST_F(PcboardSys, EmptyRateEndsTheRunSilently) {
  layOutType1(testing::remotePcboardSys().text(18, "     "));
  try {
    readPcboardSys(session, ctx);
    FAIL();
  } catch (const DropFileAbort& a) {
    EXPECT_EQ(a.kind, DropFileAbort::Kind::emptyRate);
  }
}

TEST_F(PcboardSys, MissingNodeFileIsTheSystemFileError) {
  session.dropFilePath = "C:\\PCB\\PCBOARD.SYS";
  try {
    readPcboardSys(session, ctx);
    FAIL();
  } catch (const DropFileAbort& a) {
    EXPECT_EQ(a.kind, DropFileAbort::Kind::missingSystemFile);
    EXPECT_EQ(a.placeCode, 50);
  }
  // The type is recorded even though the read aborts on the missing node file.
  EXPECT_EQ(session.dropFileType, DropFileType::pcboardSys);
}

TEST_F(PcboardSys, UsersFileErrors) {
  struct Case {
    const char* name;
    Bytes record;
    bool removeUsersFile;
    int error;
  };
  // Record numbers count from one: zero, a negative number and one past the three records on file
  // each give badRecordNumber.
  const Case cases[] = {
      {"record 0", testing::remotePcboardSys().i16(23, 0), false, error::badRecordNumber},
      {"negative record", testing::remotePcboardSys().i16(23, -3), false, error::badRecordNumber},
      {"missing users file", testing::remotePcboardSys(), true, error::fileNotFound},
      // Three records on file: a fourth would be written back as a new, empty user.
      {"record past the end", testing::remotePcboardSys().i16(23, 4), false,
       error::badRecordNumber},
  };
  for (const auto& c : cases) {
    layOutType1(c.record);
    if (c.removeUsersFile) std::filesystem::remove(file("PCB/MAIN/USERS"));
    try {
      readPcboardSys(session, ctx);
      ADD_FAILURE() << c.name;
    } catch (const Failure& e) {
      EXPECT_EQ(e.errorNumber(), c.error) << c.name;
    }
  }
}

TEST_F(PcboardSys, CallersRecordCutShortIsABadRecordNumber) {
  layOutType1();
  // Records are 400 bytes, so a second record cut to 200 bytes is incomplete. The read must reject
  // it and leave the file as it was.
  const std::string cut = otherUser(1) + testing::callerUsersRecord().data.substr(0, 200);
  put("PCB/MAIN/USERS", cut);
  try {
    readPcboardSys(session, ctx);
    ADD_FAILURE();
  } catch (const Failure& e) {
    EXPECT_EQ(e.errorNumber(), error::badRecordNumber);
  }
  EXPECT_EQ(get("PCB/MAIN/USERS"), cut);
}

// The unchanged session writes back the bytes it read, except that the kept
// four characters at 80 are trimmed and left-aligned.
TEST_F(PcboardSys, UnchangedSessionWritesBackWhatItRead) {
  layOutType1();
  readPcboardSys(session, ctx);
  // The write stores minutesLeftNow at offset 109; copying in the minutes read keeps that field
  // unchanged.
  session.minutesLeftNow = session.minutesLeft;
  writePcboardSys(session, ctx);
  EXPECT_EQ(get("PCB/PCBOARD.SYS"), testing::remotePcboardSys().text(80, "AB  ").data);
  EXPECT_EQ(get("PCB/MAIN/USERS"), otherUser(1) + testing::callerUsersRecord().data + otherUser(3));
}

TEST_F(PcboardSys, WriteBackChangesOnlyTheListedOffsets) {
  layOutType1();
  readPcboardSys(session, ctx);
  session.minutesLeftNow = 30;
  session.minutesUsed = 27;
  session.securityLevel += 1;
  session.printerOn = true;
  session.localDisplay = false;
  session.exitMark = "N";
  // Only whole kilobytes are stored, so this writes 100.
  session.downloadLimitBytes = 100 * 1024 + 1023;
  session.uploads = 65537;  // the file keeps the low 16 bits
  session.lastDateOn = "12-10-94";
  writePcboardSys(session, ctx);

  // The flags at 0 and 2 become " 0" (false) and "-1" (true). Minutes used go to 54 and the limit
  // in K to 63. The users record gets the date as YYMMDD at 87, level 20 + 1 = 21 at 107, and
  // 65537's low 16 bits, 1, at 111.
  const std::string pcboard = testing::remotePcboardSys()
                                  .text(0, " 0")
                                  .text(2, "-1")
                                  .text(8, "N")
                                  .i16(54, 27)
                                  .i16(63, 100)
                                  .text(80, "AB  ")
                                  .i16(109, 30)
                                  .data;
  EXPECT_EQ(get("PCB/PCBOARD.SYS"), pcboard)
      << testing::differingOffsets(get("PCB/PCBOARD.SYS"), pcboard);
  const std::string user =
      testing::callerUsersRecord().text(87, "941210").u8(107, 21).i16(111, 1).data;
  EXPECT_EQ(callerRecordOnDisk(), user) << testing::differingOffsets(callerRecordOnDisk(), user);
  // The records on both sides of the caller's stay as they were, so the write touches only the
  // caller's 400-byte slot.
  EXPECT_EQ(get("PCB/MAIN/USERS").substr(0, 400), otherUser(1));
  EXPECT_EQ(get("PCB/MAIN/USERS").substr(800), otherUser(3));
}

TEST_F(PcboardSys, TextFieldsArePaddedAndCut) {
  layOutType1();
  readPcboardSys(session, ctx);
  session.city = "A CITY WHOSE NAME IS FAR TOO LONG";
  session.homePhone = "5";
  writePcboardSys(session, ctx);
  // The city is cut to its 24-byte field, and the home phone is padded with blanks to its 13
  // bytes.
  EXPECT_EQ(callerRecordOnDisk().substr(25, 24), "A CITY WHOSE NAME IS FAR");
  EXPECT_EQ(callerRecordOnDisk().substr(74, 13), "5            ");
}

TEST_F(PcboardSys, ValueBeyondItsFieldIsOverflowAndWritesNothing) {
  struct Case {
    const char* name;
    void (*change)(CallerSession&);
  };
  // Level fails at both 256 and -1, page length fails at 256, and the limit must fit a signed
  // 16-bit count of kilobytes.
  const Case cases[] = {
      {"security level 256", [](CallerSession& s) { s.securityLevel = 256; }},
      {"security level -1", [](CallerSession& s) { s.securityLevel = -1; }},
      {"page length 256", [](CallerSession& s) { s.pageLength = 256; }},
      {"download limit past int16 K",
       [](CallerSession& s) { s.downloadLimitBytes = 32768 * 1024; }},
  };
  for (const auto& c : cases) {
    layOutType1();
    CallerSession s;
    s.dropFilePath = session.dropFilePath;
    readPcboardSys(s, ctx);
    c.change(s);
    try {
      writePcboardSys(s, ctx);
      ADD_FAILURE() << c.name;
    } catch (const Failure& e) {
      EXPECT_EQ(e.errorNumber(), error::overflow) << c.name;
    }
    // The node file is left as read, so the range checks run before anything is written.
    EXPECT_EQ(get("PCB/PCBOARD.SYS"), testing::remotePcboardSys().data) << c.name;
  }
}

TEST_F(PcboardSys, SecurityLevelOverflowLeavesTheUsersFile) {
  layOutType1();
  readPcboardSys(session, ctx);
  session.securityLevel = 256;
  EXPECT_THROW(writePcboardSys(session, ctx), Failure);
  // The users file is untouched as well, so the check comes before both writes.
  EXPECT_EQ(callerRecordOnDisk(), testing::callerUsersRecord().data);
}

}  // namespace
}  // namespace alms
