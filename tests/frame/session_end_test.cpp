/*
 * Checks SessionEnd. endSession always ends with a ProgramExit; before that it may send a centred
 * goodbye, write the drop file back and close the port. reportError shows an error screen locally,
 * appends one line to LINTEL.ERR and releases the line. Each test runs inside a scratch directory
 * it has entered, so the relative error log lands there. Each test also starts with a kept
 * scripted line attached and a CHAIN.TXT drop file, a format with nothing to write back.
 */
#include "frame/session_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "frame_fixture.h"
#include "kept_line.h"
#include "platform/failure.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

namespace fs = std::filesystem;

class SessionEndTest : public ::testing::Test, public test::FrameFixture {
 protected:
  // attachKept connects kept_ as the fixture's line. Tests that end more than once must attach it
  // again.
  void SetUp() override {
    test::attachKept(*this, kept_);
    session.dropFileType = DropFileType::chainTxt;
    fw.commandLine = parseCommandLine("ALMSG.CFG");
  }
  // Ending always throws ProgramExit; these helpers assert that it does.
  void endSession(SessionEnd::Mode mode) { EXPECT_THROW(fw.ending.endSession(mode), ProgramExit); }
  void reportError(int number, int location) {
    EXPECT_THROW(fw.ending.reportError(number, location), ProgramExit);
  }
  bool screenHas(std::string_view text) const {
    for (int r = 1; r <= 25; ++r)
      if (row(r).find(text) != std::string::npos) return true;
    return false;
  }
  test::ScriptedLine kept_;
  test::ScratchDir dir_{test::ScratchDir::Enter::yes};
};

// The quiet mode sends nothing, yet it still closes the line.
TEST_F(SessionEndTest, QuietEndSaysNoGoodbyeAndClosesThePort) {
  endSession(SessionEnd::Mode::quiet);
  EXPECT_EQ(line->sent, "");
  EXPECT_TRUE(line->closed);
  EXPECT_FALSE(fw.serial.isOpen());
}

// Each mode writes a non-empty DOOR.SYS at the path given.
TEST_F(SessionEndTest, BothModesWriteTheDropFileBack) {
  const struct {
    SessionEnd::Mode mode;
    const char* name;
  } modes[] = {{SessionEnd::Mode::quiet, "N"}, {SessionEnd::Mode::goodbye, "Y"}};
  for (const auto& [mode, name] : modes) {
    const fs::path drop = dir_ / (std::string("DOOR") + name + ".SYS");
    session.dropFileType = DropFileType::doorSys;
    session.dropFilePath = drop.string();
    endSession(mode);
    EXPECT_TRUE(fs::exists(drop)) << name;
    EXPECT_GT(fs::file_size(drop), 0u) << name;
  }
}

TEST_F(SessionEndTest, GoodbyeCentredForAnAnsiCaller) {
  endSession(SessionEnd::Mode::goodbye);
  const std::string& s = line->sent;
  // "Thank you for using Almsgate": 28 bytes, centred at column 26.
  EXPECT_NE(s.find("\x1b[2;26f\x1b[1;33;40mThank you for using "), std::string::npos) << s;
  // The product name and the BBS name take their own colours inside their lines.
  EXPECT_NE(s.find("\x1b[1;31;40mAlmsgate"), std::string::npos);
  // "Please wait while Test BBS reloads.": 35 bytes at column 22.
  EXPECT_NE(s.find("\x1b[4;22f\x1b[1;36;40mPlease wait while "), std::string::npos) << s;
  EXPECT_NE(s.find("\x1b[1;35;40mTest BBS"), std::string::npos);
  EXPECT_TRUE(screenHas("Thank you for using Almsgate"));
  EXPECT_TRUE(screenHas("Please wait while Test BBS reloads. "));
}

// Plain callers get leading blanks instead of a cursor position. The BBS name is trimmed before it
// is measured, and half columns round to the even number. Anything over 78 bytes is centred as if
// it were 78 long: (80 - 78) / 2 = 1.
TEST_F(SessionEndTest, GoodbyeLeadingBlanksForAPlainCaller) {
  struct Case {
    std::string product, bbs;
    int thanksBlanks, waitBlanks;
  } cases[] = {
      // 28 bytes: 26 blanks. 35 bytes: 22.5 goes to the even 22.
      {"Almsgate", "  Test BBS  ", 26, 22},
      // 33 bytes: 23.5 goes to 24.
      {"Almsgate Pro", "Test BBS", 24, 22},
      // Longer than 78 bytes is centred as 78: one blank.
      {std::string(70, 'P'), "Test BBS", 1, 22},
  };
  for (const auto& c : cases) {
    line->sent.clear();
    test::attachKept(*this, kept_);  // the last end closed it
    session.ansiMode = false;
    fw.live.productName = c.product;
    session.bbsName = c.bbs;
    endSession(SessionEnd::Mode::goodbye);
    const std::string thanks = std::string(static_cast<size_t>(c.thanksBlanks), ' ') +
                               "Thank you for using " + c.product + "\r\n";
    const std::string wait = std::string(static_cast<size_t>(c.waitBlanks), ' ') +
                             "Please wait while Test BBS reloads. \r\n";
    // A blank line comes before each goodbye line.
    EXPECT_EQ(line->sent, "\r\n" + thanks + "\r\n" + wait) << c.product;
  }
}

// LOCAL on the command line shows a local message instead of the goodbye and skips the write-back,
// so a drop file type of none causes no error.
TEST_F(SessionEndTest, LocalCommandLineSkipsGoodbyeAndWriteBack) {
  fw.commandLine = parseCommandLine("ALMSG.CFG LOCAL");
  session.dropFileType = DropFileType::none;  // would show the write-back error
  session.localOnly = true;
  endSession(SessionEnd::Mode::goodbye);
  EXPECT_EQ(line->sent, "");
  EXPECT_TRUE(screenHas("Returning you to DOS"));
  EXPECT_FALSE(screenHas("Error writing"));
  EXPECT_FALSE(line->closed);  // a local session has no port to close
}

// LOCAL is matched in any letter case.
TEST_F(SessionEndTest, LocalInAnyLetterCase) {
  fw.commandLine = parseCommandLine("almsg.cfg local");
  session.dropFileType = DropFileType::none;
  endSession(SessionEnd::Mode::quiet);
  EXPECT_TRUE(screenHas("Returning you to DOS"));
}

// A type with no writer shows the error at row 20, column 20, and leaves the rest of that row
// blank. It waits at least four seconds and still closes the line.
TEST_F(SessionEndTest, UnknownDropFileTypeShowsTheErrorScreen) {
  session.dropFileType = static_cast<DropFileType>(12);  // past DOOR32.SYS, the last type
  const int64_t before = clock.monotonicMs();
  endSession(SessionEnd::Mode::quiet);
  EXPECT_EQ(row(20).substr(19, 27), "Error writing System File!!");
  EXPECT_TRUE(screenHas("#"));
  EXPECT_EQ(local.screen().cell(20, 1), (Cell{' ', 0x07}));
  EXPECT_GE(clock.monotonicMs() - before, delaySecondsMs(4));
  EXPECT_TRUE(line->closed);
}

// A drop file that cannot be created throws Failure, not ProgramExit.
TEST_F(SessionEndTest, WriteBackFailurePropagates) {
  session.dropFileType = DropFileType::doorSys;
  session.dropFilePath = dir_ / "missing/dir/DOOR.SYS";
  EXPECT_THROW(fw.ending.endSession(SessionEnd::Mode::quiet), Failure);
}

// A lost carrier met while saying goodbye does not start a second end, and the event is left
// disarmed.
TEST_F(SessionEndTest, CarrierLostDuringGoodbyeDoesNotEndTwice) {
  fw.serial.armCarrierEvent(true);
  line->lost = true;
  endSession(SessionEnd::Mode::goodbye);
  EXPECT_FALSE(screenHas("Carrier lost"));
  EXPECT_FALSE(fw.serial.carrierEventArmed());
}

// The error screen clears the caller area but keeps row 24, and it restores the full window. It
// sends the caller nothing and writes one log line, built by errorLogLine from the number, the
// location and the time.
TEST_F(SessionEndTest, ReportErrorShowsLogsAndReleasesTheLine) {
  local.screen().putCells(24, 1, "status line", 0x70);
  fw.output.putText("caller text", {.fg = 15}, {5, 1});
  line->sent.clear();
  reportError(53, 7);
  EXPECT_EQ(row(20).substr(19, 31), "File not found  Aborting.......");
  EXPECT_EQ(local.screen().cell(20, 20).attr, 140);  // blinking bright red
  EXPECT_EQ(local.screen().cell(20, 36).attr, 0x0F);
  EXPECT_EQ(row(24).substr(0, 11), "status line");
  EXPECT_FALSE(screenHas("caller text"));
  EXPECT_TRUE(screenHas("#"));
  EXPECT_EQ(local.screen().windowBottom(), 25);
  EXPECT_EQ(line->sent, "");  // the caller sees none of it
  EXPECT_TRUE(line->closed);
  EXPECT_EQ(test::readFile(dir_ / "LINTEL.ERR"), errorLogLine(53, 7, clock.now()));
}

// An existing log whose name differs only in case is appended to; no new LINTEL.ERR is created.
TEST_F(SessionEndTest, LintelErrGrowsByOneLinePerFailure) {
  test::writeFile(dir_ / "lintel.err", "old line\r\n");
  reportError(99, 0);
  EXPECT_TRUE(screenHas("Undefined error  Aborting......."));
  const std::string first = test::readFile(dir_ / "lintel.err");
  EXPECT_EQ(first.substr(0, 10), "old line\r\n");
  EXPECT_EQ(first.substr(10), errorLogLine(99, 0, clock.now()));
  reportError(62, 3);
  const std::string second = test::readFile(dir_ / "lintel.err");
  EXPECT_EQ(second, first + errorLogLine(62, 3, clock.now()));
  EXPECT_FALSE(fs::exists(dir_ / "LINTEL.ERR"));
}

// With no key waiting, the error screen waits 2000 ms; a waiting key ends it at once.
TEST_F(SessionEndTest, ReportErrorWaitsTwoSecondsOrUntilAKey) {
  int64_t before = clock.monotonicMs();
  reportError(6, 0);
  EXPECT_EQ(clock.monotonicMs() - before, 2000);
  keys->pushKey('x');
  before = clock.monotonicMs();
  reportError(6, 0);
  EXPECT_EQ(clock.monotonicMs() - before, 0);
}

// Standard error of the test program captured for the length of a scope.
class CapturedStandardError {
 public:
  // Saves descriptor 2 and points it at the file until it is restored.
  explicit CapturedStandardError(const fs::path& file) : file_(file) {
    saved_ = dup(2);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    ::close(fd);
  }
  ~CapturedStandardError() { restore(); }
  // Restores first, so every write has reached the file before it is read.
  std::string text() {
    restore();
    return test::readFile(file_);
  }

 private:
  void restore() {
    // A saved_ of -1 marks the stream as restored, so the destructor does nothing after text.
    if (saved_ < 0) return;
    dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  fs::path file_;
  int saved_ = -1;
};

// A directory in the log's place makes the append fail. The session still ends, and the log line
// goes to standard error instead.
TEST_F(SessionEndTest, ReportErrorStillEndsWhenTheLogCannotBeWritten) {
  fs::create_directory(dir_ / "LINTEL.ERR");  // a directory cannot be appended to
  CapturedStandardError err(dir_ / "stderr.txt");
  reportError(57, 4);
  EXPECT_TRUE(screenHas("Device I/O Error"));
  // The line is not lost: standard error has it, without the CR.
  std::string line = errorLogLine(57, 4, clock.now());
  // errorLogLine ends in CR LF, but standard error gets only LF, so the last two bytes become a
  // single newline.
  line.replace(line.size() - 2, 2, "\n");
  EXPECT_EQ(err.text(), line);
}

}  // namespace
}  // namespace alms
