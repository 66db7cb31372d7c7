/*
 * Tests how the door starts a session: splitting the command line into the configuration path and
 * the LOCAL, FD and UTF8 words, checking the standard descriptors for FD, and startSession itself.
 * startSession reads the configuration file, then the drop file it names, then opens the caller's
 * port. StartupTest drives that path against a scratch directory that stands in for drives C: and
 * X:, with the fake clock and fake line from SessionFixture. Failure cases check two exits:
 * ProgramExit after a shown or logged message, and a thrown Failure carrying an error number.
 */
#include "frame/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/basic_text.h"
#include "platform/failure.h"
#include "session_fixture.h"

namespace alms {
namespace {

// The first word is the path unless it is LOCAL in any case, as "LOCAL" alone gives an empty path.
// Later words are matched whole and without regard to case. Text joined to FD after a slash, as in
// "FD/%IRQ%", still leaves FD counted.
TEST(ParseCommandLine, SwitchesAreFoundInTheWordsAfterThePath) {
  struct Case {
    std::string line;
    bool local, callerOnStdio;
    std::string configPath;
  } cases[] = {
      {"ALMSG.CFG", false, false, "ALMSG.CFG"},
      {"  almsg.cfg local", true, false, "almsg.cfg"},
      {"ALMSG.CFG Fd", false, true, "ALMSG.CFG"},
      // The IRQ words of old command lines are accepted and change nothing.
      {"ALMSG.CFG /5", false, false, "ALMSG.CFG"},
      {"ALMSG.CFG /10", false, false, "ALMSG.CFG"},
      {"ALMSG.CFG /5 %IRQ%", false, false, "ALMSG.CFG"},
      {"ALMSG.CFG * %irq%", false, false, "ALMSG.CFG"},
      {"ALMSG.CFG /%IRQ%", false, false, "ALMSG.CFG"},
      {"ALMSG.CFG *", false, false, "ALMSG.CFG"},
      {"ALMSG.CFG %IRQ%", false, false, "ALMSG.CFG"},
      {"ALMSG.CFG FD /3", false, true, "ALMSG.CFG"},
      {"ALMSG.CFG FD/%IRQ%", false, true, "ALMSG.CFG"},
      {"ALMSG.CFG local fd", true, true, "ALMSG.CFG"},
      {"ALMSG.CFG LOCAL *%IRQ%", true, false, "ALMSG.CFG"},
      {"LOCAL", true, false, ""},
      {"local", true, false, ""},
      {"", false, false, ""},
      // Nothing in the path counts, whatever its letter case.
      {"C:\\LOCALBBS\\ALMSG.CFG", false, false, "C:\\LOCALBBS\\ALMSG.CFG"},
      {"C:\\FDOOR\\ALMSG.CFG", false, false, "C:\\FDOOR\\ALMSG.CFG"},
      {"/usr/local/bbs/almsg.cfg", false, false, "/usr/local/bbs/almsg.cfg"},
      {"/home/fdavis/SFDOORS/ALMSG.CFG", false, false, "/home/fdavis/SFDOORS/ALMSG.CFG"},
      {"/srv/bbs/5*/ALMSG.CFG %IRQ%", false, false, "/srv/bbs/5*/ALMSG.CFG"},
      {"/usr/local/ALMSG.CFG FD", false, true, "/usr/local/ALMSG.CFG"},
  };
  // The input line is streamed with each failure so a broken case can be told apart from the rest.
  for (const Case& c : cases) {
    const CommandLine expected{c.configPath, c.local, c.callerOnStdio};
    EXPECT_EQ(parseCommandLine(c.line), expected) << c.line;
  }
}

// UTF8 counts only as a separate later word. "UTF8" alone is taken as the path, but after a
// leading LOCAL it counts, because LOCAL leaves no path.
TEST(ParseCommandLine, Utf8IsAWordOfItsOwnAfterThePath) {
  const struct {
    std::string line;
    bool utf8, callerOnStdio;
  } cases[] = {
      {"ALMSG.CFG FD UTF8", true, true},
      {"ALMSG.CFG utf8", true, false},
      {"ALMSG.CFG Utf8 fd", true, true},
      {"ALMSG.CFG FD", false, true},
      {"ALMSG.CFG UTF8X", false, false},
      {"ALMSG.CFG /UTF8", false, false},
      {"ALMSG.CFG UTF-8", false, false},
      {"/srv/UTF8 FD", false, true},
      {"UTF8", false, false},
      {"LOCAL UTF8", true, false},
  };
  for (const auto& c : cases) {
    const CommandLine words = parseCommandLine(c.line);
    EXPECT_EQ(words.utf8, c.utf8) << c.line;
    EXPECT_EQ(words.callerOnStdio, c.callerOnStdio) << c.line;
  }
}

// Only an FD line checks the descriptors. It fails when either of the first two flags is false,
// while a port line passes even with both false.
TEST(CheckStandardLine, FdWithAClosedStandardDescriptorFails) {
  const CommandLine fd = parseCommandLine("ALMSG.CFG FD");
  const CommandLine com = parseCommandLine("ALMSG.CFG");
  EXPECT_NO_THROW(checkStandardLine(fd, {true, true, false}));
  EXPECT_NO_THROW(checkStandardLine(com, {false, false, true}));
  // Each closed set must throw a Failure with deviceUnavailable at the fixed standard-line
  // location. Reaching ADD_FAILURE means nothing was thrown.
  for (const StandardDescriptors closed :
       {StandardDescriptors{false, true, true}, StandardDescriptors{true, false, true}}) {
    try {
      checkStandardLine(fd, closed);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.errorNumber(), error::deviceUnavailable);
      EXPECT_EQ(f.location(), kStandardLineLocation);
    }
  }
}

// A DOOR.SYS for a remote caller on COM1.
std::vector<std::string> doorSys(const std::string& rate = "19200",
                                 const std::string& name = "JOHN CALLER") {
  return {"COM1:",
          rate,
          "8",
          "1",
          "19200",
          "Y",
          "N",
          "N",
          "N",
          name,
          "DOVER, NH",
          "603-555-0100",
          "603-555-0101",
          "SECRET",
          "20",
          "12",
          "12/09/94",
          "3600",
          "60",
          "GR",
          "23",
          "N",
          "1,2,3,4,5,6,7",
          "1",
          "12/31/99",
          "42",
          "Z",
          "3",
          "17",
          "0",
          "2048",
          "01/01/60"};
}

// Mixes gtest's Test with SessionFixture, so the fixture's session, fw, env, clock and caller are
// used directly by the tests.
class StartupTest : public ::testing::Test, public test::SessionFixture {
 protected:
  StartupTest() {
    // Starts each test from a default CallerSession. This drops the port, drop file type and logon
    // minute set in SessionFixture's constructor, so what the tests see was set by startSession.
    session = CallerSession{};
    fw.live.keyboardTimeout = 180;
    fw.live.productName = "Almsgate";
    fw.live.productVersion = " v2.0";
    // Drive letters resolve inside the scratch directory. A configured "C:\BBS\DOOR.SYS" is read
    // from the file written as BBS/DOOR.SYS there.
    env.set("ALMS_DRIVE_C", dir.path());
    env.set("ALMS_DRIVE_X", dir.path());
  }
  void configure(const std::string& line1, std::vector<std::string> more = {"0"}) {
    std::vector<std::string> lines = {line1, " My BBS ", " Dana ", "Reyes "};
    lines.insert(lines.end(), more.begin(), more.end());
    dir.writeLines("ALMSG.CFG", lines);
  }
  void start(const std::string& commandLine = "ALMSG.CFG") {
    fw.commandLine = parseCommandLine(commandLine);
    startSession(fw);
  }
  // True when start-up ended the program.
  bool startEnds(const std::string& commandLine = "ALMSG.CFG") {
    // Only ProgramExit counts as the program ending. A Failure passes through and fails the
    // calling test, unless that test catches it.
    try {
      start(commandLine);
    } catch (const ProgramExit&) {
      return true;
    }
    return false;
  }
  test::ScratchDir dir{test::ScratchDir::Enter::yes};
};

TEST_F(StartupTest, RemoteDoorSysSession) {
  configure("c:\\bbs\\door.sys");
  dir.writeLines("BBS/DOOR.SYS", doorSys());
  start();
  // The lower-case path from the configuration comes back upper-cased.
  EXPECT_EQ(session.dropFilePath, "C:\\BBS\\DOOR.SYS");
  EXPECT_EQ(session.dropFileType, DropFileType::doorSys);
  EXPECT_EQ(session.bbsName, "My BBS");
  EXPECT_EQ(session.sysopName, "Dana Reyes");
  EXPECT_EQ(session.userName, "JOHN CALLER");
  EXPECT_EQ(session.firstName, "JOHN");
  EXPECT_FALSE(session.localOnly);
  EXPECT_EQ(session.timePenalty, 0);
  EXPECT_EQ(fw.live.doorStartMinute, 9 * 60 + 15);
  EXPECT_EQ(fw.input.lastKeyTime(), now());
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].port, 1);
  EXPECT_FALSE(opens[0].callerOnStdio);
  EXPECT_EQ(opens[0].settings.dataBits, 8);
  EXPECT_EQ(opens[0].settings.parity, 0);
  EXPECT_EQ(opens[0].settings.baud, 0);
  EXPECT_EQ(opens[0].settings.handshake, 3);
  EXPECT_TRUE(fw.serial.carrierEventArmed());
  // The configuration file stays open at the door's own items.
  ASSERT_TRUE(fw.configFile.has_value());
  EXPECT_EQ(fw.configFile->readItem(), "0");
}

// Placeholder names match in any case. Their values keep the case they were set in, unlike the
// upper-cased literal text around them.
TEST_F(StartupTest, PlaceholdersAreReplacedOnceEachWithValuesAsSet) {
  env.set("PCBDRIVE", "C:");
  env.set("PCBDIR", "\\bbs");
  configure("%pcbdrive%%PCBDIR%\\DOOR.SYS");
  dir.writeLines("BBS/DOOR.SYS", doorSys());
  start();
  EXPECT_EQ(session.dropFilePath, "C:\\bbs\\DOOR.SYS");
  EXPECT_EQ(session.dropFileType, DropFileType::doorSys);
}

// Only the first copy is replaced, leaving "\PCB%PCBDIR%\DOOR.SYS". No such file exists, so
// start-up ends.
TEST_F(StartupTest, PlaceholderWrittenTwiceIsReplacedOnce) {
  env.set("PCBDIR", "\\PCB");
  configure("%PCBDIR%%PCBDIR%\\DOOR.SYS");
  EXPECT_TRUE(startEnds());  // no such drop file
  EXPECT_EQ(session.dropFilePath, "\\PCB%PCBDIR%\\DOOR.SYS");
}

TEST_F(StartupTest, MissingDropFileIsReportedWithItsPlaceCode) {
  struct Case {
    std::string path;
    int placeCode;
  } cases[] = {
      {"C:\\BBS\\DOOR.SYS", 30},     {"X:\\BBS\\MYDOOR.SYS", 30},   {"C:\\WC\\DORINFO1.DEF", 40},
      {"C:\\RBBS\\DORINFO.DEF", 40}, {"C:\\BBS\\CALLINFO.BBS", 20}, {"C:\\BBS\\CHAIN.TXT", 130},
  };
  for (const Case& c : cases) {
    // A fresh fixture and scratch directory for each case keep one case's error log and clock time
    // out of the next.
    test::SessionFixture fx;
    test::ScratchDir here{test::ScratchDir::Enter::yes};
    fx.env.set("ALMS_DRIVE_C", here.path());
    fx.env.set("ALMS_DRIVE_X", here.path());
    here.writeLines("ALMSG.CFG", {c.path, "BBS", "A", "B"});
    fx.fw.commandLine = parseCommandLine("ALMSG.CFG");
    const int64_t start = fx.clock.monotonicMs();
    EXPECT_THROW(startSession(fx.fw), ProgramExit) << c.path;
    EXPECT_NE(
        here.read("LINTEL.ERR").find("ERROR #  53  in Line" + numberText(c.placeCode) + " ON"),
        std::string::npos)
        << c.path;
    // With no key pressed, the message stays up for at least four seconds of fake time before the
    // exit.
    EXPECT_GE(fx.clock.monotonicMs() - start, delaySecondsMs(4)) << c.path;
  }
}

// A key already waiting on the local keyboard cuts that wait to under four seconds.
TEST_F(StartupTest, MissingDropFileWaitEndsOnALocalKey) {
  configure("C:\\BBS\\DOOR.SYS");
  keys->pushKey('x');
  const int64_t start = clock.monotonicMs();
  EXPECT_TRUE(startEnds());
  EXPECT_LT(clock.monotonicMs() - start, delaySecondsMs(4));
}

TEST_F(StartupTest, GtUserPortAndNodeFromTheConfiguration) {
  struct Case {
    std::vector<std::string> more;
    int16_t port, node;
  } cases[] = {
      {{}, 1, 1},                               // the file ends after line 4
      {{"2"}, 2, 1},       {{"2", "0"}, 2, 1},  // not positive
      {{"-3", "4"}, 1, 4}, {{"3", "4", "0"}, 3, 4},
  };
  for (const Case& c : cases) {
    test::SessionFixture fx;
    test::ScratchDir here{test::ScratchDir::Enter::yes};
    std::vector<std::string> lines = {"GTUSER.BBS", "BBS", "A", "B"};
    lines.insert(lines.end(), c.more.begin(), c.more.end());
    here.writeLines("ALMSG.CFG", lines);
    // The fixture sets port 1 itself. Clearing it shows that the 1 expected for a missing line
    // comes from start-up.
    fx.session.comPort = 0;
    fx.fw.commandLine = parseCommandLine("ALMSG.CFG");
    EXPECT_THROW(startSession(fx.fw), ProgramExit);  // no GTUSER.BBS here
    EXPECT_EQ(fx.session.comPort, c.port) << lines.size();
    EXPECT_EQ(fx.session.nodeNumber, c.node) << lines.size();
  }
}

// An empty rate in the drop file still counts as remote, and the port is opened.
TEST_F(StartupTest, EmptyRateIsARemoteSession) {
  configure("C:\\DOOR.SYS");
  dir.writeLines("DOOR.SYS", doorSys(""));
  start();
  EXPECT_EQ(session.baudRate, "");
  EXPECT_FALSE(session.localOnly);
  EXPECT_EQ(opens.size(), 1u);
}

// A "COM0:" port line makes the session local. No port is opened and no carrier watch is armed.
TEST_F(StartupTest, LocalRateFromTheDropFileOpensNoPort) {
  configure("C:\\DOOR.SYS");
  std::vector<std::string> lines = doorSys();
  lines[0] = "COM0:";
  dir.writeLines("DOOR.SYS", lines);
  start();
  EXPECT_TRUE(session.localOnly);
  EXPECT_TRUE(opens.empty());
  EXPECT_FALSE(fw.serial.carrierEventArmed());
}

// Only a name of two or more words yields a first name.
TEST_F(StartupTest, FirstNameStaysEmptyForASingleWordName) {
  configure("C:\\DOOR.SYS");
  dir.writeLines("DOOR.SYS", doorSys("19200", "MADONNA"));
  start();
  EXPECT_EQ(session.firstName, "");
}

// With no configuration file, every session field comes from built-in defaults and no line is
// opened.
TEST_F(StartupTest, LocalAloneUsesDefaults) {
  start("LOCAL");
  EXPECT_EQ(session.userName, "SysOp");
  EXPECT_EQ(session.firstName, "SysOp");
  EXPECT_EQ(session.minutesLeft, 999);
  EXPECT_EQ(session.timesOn, 1);
  EXPECT_EQ(session.bbsName, "Local");
  EXPECT_EQ(session.comPort, 1);
  EXPECT_EQ(session.nodeNumber, 1);
  EXPECT_TRUE(session.localOnly);
  EXPECT_TRUE(session.localDisplay);
  EXPECT_EQ(session.logonTime, "09:15");
  EXPECT_EQ(session.logonMinute, 9 * 60 + 15);
  EXPECT_EQ(session.lastDateOn, "121094");
  EXPECT_EQ(session.baudRate, "LOCAL");
  EXPECT_EQ(session.lockedRate, "LOCAL");
  EXPECT_TRUE(session.ansiMode);
  EXPECT_TRUE(session.colourMode);
  EXPECT_EQ(session.dropFileType, DropFileType::none);
  EXPECT_FALSE(fw.configFile.has_value());
  EXPECT_TRUE(opens.empty());
  EXPECT_TRUE(fw.commandLine.local);
}

TEST_F(StartupTest, LocalWithAConfigurationFileReadsItsOwnItems) {
  configure("C:\\BBS\\DOOR.SYS", {"0", "Y"});
  start("ALMSG.CFG LOCAL");
  EXPECT_EQ(session.bbsName, "Local");
  EXPECT_EQ(session.dropFilePath, "");
  ASSERT_TRUE(fw.configFile.has_value());
  EXPECT_EQ(fw.configFile->readItem(), "0");
  EXPECT_EQ(fw.configFile->readItem(), "Y");
}

// A GTUSER.BBS set-up keeps the port and node on lines 5 and 6; a local
// session passes over them too, so the door's items start on line 7.
TEST_F(StartupTest, LocalWithAGtUserConfigurationSkipsThePortAndNodeLines) {
  // The port and node lines are passed over, not used: both stay 1.
  configure("C:\\BBS\\gtuser.bbs", {"2", "3", "0", "N", "Y"});
  start("ALMSG.CFG LOCAL");
  EXPECT_EQ(session.comPort, 1);
  EXPECT_EQ(session.nodeNumber, 1);
  ASSERT_TRUE(fw.configFile.has_value());
  EXPECT_EQ(fw.configFile->readItem(), "0");
  EXPECT_EQ(fw.configFile->readItem(), "N");
  EXPECT_EQ(fw.configFile->readItem(), "Y");
}

// A configuration file that cannot be found throws a Failure instead of showing a message and
// exiting.
TEST_F(StartupTest, MissingConfigurationFileIsFileNotFound) {
  try {
    start("NOPE.CFG");
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::fileNotFound);
  }
}

// Fewer than four lines reads past the end of the file.
TEST_F(StartupTest, ShortConfigurationFileIsInputPastEnd) {
  dir.writeLines("ALMSG.CFG", {"C:\\DOOR.SYS", "BBS"});
  try {
    start();
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::inputPastEnd);
  }
}

// The message starts at column 20, which is index 19 of the row text. The block-letter cells must
// appear somewhere in rows 8 to 15. The caller is sent nothing, and the pause is exactly three
// seconds.
TEST_F(StartupTest, NoConfigurationPathShowsTheBigError) {
  const int64_t begin = clock.monotonicMs();
  EXPECT_TRUE(startEnds(""));
  EXPECT_EQ(row(20).substr(19, 41), "No Configuration file has been specified!");
  bool blockLetters = false;
  for (int r = 8; r <= 15; ++r)
    for (int c = 20; c < 68; ++c)
      if (local.screen().cell(r, c) == Cell{'#', 0xCF}) blockLetters = true;
  EXPECT_TRUE(blockLetters);
  EXPECT_EQ(caller.sent, "");
  EXPECT_EQ(clock.monotonicMs() - begin, delaySecondsMs(3));
}

TEST_F(StartupTest, UnknownDropFileTypeShowsTheThreeLines) {
  configure("C:\\BBS\\FOO.BAR");
  local.screen().putCells(1, 1, "before", 0x07);
  EXPECT_TRUE(startEnds());
  // The message is written over what the screen already held; the screen is not cleared first.
  EXPECT_EQ(row(1).substr(0, 6), "before");  // not cleared
  EXPECT_TRUE(
      screenShows("Configuration error!  You must specify the path to one of the following:"));
  EXPECT_TRUE(screenShows("USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,"));
  EXPECT_TRUE(
      screenShows("DORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, TRIBBS.SYS or DOOR32.SYS"));
  // The serial line may still hold the fixture's first line. This fails only if the opener ran and
  // a line was left open.
  EXPECT_FALSE(fw.serial.isOpen() && !opens.empty());
}

// With FD, the opener is asked for the standard line rather than a numbered port, and the carrier
// watch is still armed.
TEST_F(StartupTest, CallerOnStandardIoOpensTheStandardLine) {
  configure("C:\\DOOR.SYS");
  dir.writeLines("DOOR.SYS", doorSys());
  start("ALMSG.CFG FD");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_TRUE(opens[0].callerOnStdio);
  EXPECT_TRUE(fw.serial.isOpen());
  EXPECT_TRUE(fw.serial.carrierEventArmed());
}

// The IRQ words and the IRQ variable mean nothing: not even a bad number
// in the variable stops the door.
TEST_F(StartupTest, IrqWordsAndVariableAreIgnored) {
  configure("C:\\DOOR.SYS");
  dir.writeLines("DOOR.SYS", doorSys());
  // An out-of-range IRQ value and the IRQ words together still open the COM port normally.
  env.set("IRQ", "99999");
  start("ALMSG.CFG *%IRQ% /5");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_FALSE(opens[0].callerOnStdio);
  EXPECT_TRUE(fw.serial.isOpen());
}

}  // namespace
}  // namespace alms
