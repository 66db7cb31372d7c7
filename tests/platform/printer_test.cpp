/*
 * Tests printing. printerPortFor accepts only exact port names and otherwise falls back to LPT1.
 * printBytes sends a job to the destination named by an ALMS_<port> variable: appended to a path,
 * piped to a shell command when the value starts with a bar, or written to <port>.PRN in the
 * current directory when unset. Failures raise a Failure carrying printerNotReady and the caller's
 * location, and the wait tests bound stalled jobs with a limit or a WaitWatch.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/failure.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

// Matching is exact about case and spaces, so lpt2, an empty name and "LPT2 " become LPT1, as does
// COM3.
TEST(PrinterPortFor, KnownNamesExactlyElseLpt1) {
  struct Case {
    const char* name;
    const char* port;
  };
  const Case cases[] = {
      {"LPT1", "LPT1"}, {"LPT2", "LPT2"}, {"LPT3", "LPT3"}, {"COM1", "COM1"},  {"COM2", "COM2"},
      {"COM3", "LPT1"}, {"lpt2", "LPT1"}, {"", "LPT1"},     {"LPT2 ", "LPT1"},
  };
  for (const Case& c : cases) EXPECT_EQ(printerPortFor(c.name), c.port) << c.name;
}

class PrinterTest : public ::testing::Test {
 protected:
  // Runs one job tagged with location 88. It returns the raised error number after checking that
  // the location came through, or 0 if printing succeeded.
  int printError(std::string_view port, std::string_view bytes) {
    try {
      printBytes(port, bytes, env, 88);
    } catch (const Failure& f) {
      EXPECT_EQ(f.location(), 88);
      return f.errorNumber();
    }
    return 0;
  }
  test::ScratchDir dir;
  Environment env;
};

TEST_F(PrinterTest, PathDestinationIsAppended) {
  env.set("ALMS_LPT2", dir / "printer.out");
  printBytes("LPT2", "page one\r\n\f\r\n", env);
  printBytes("LPT2", "page two\r\n", env);
  // The second job follows the first, so the path is opened for appending, not truncated.
  EXPECT_EQ(dir.read("printer.out"), "page one\r\n\f\r\npage two\r\n");
}

TEST_F(PrinterTest, UnsetPortGoesToPrnFileInCurrentDirectory) {
  char* saved = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  printBytes("COM2", "x\r\n", env);
  // The unknown name falls back to LPT1, so this job lands in LPT1.PRN.
  printBytes("nonsense", "y\r\n", env);
  ASSERT_EQ(chdir(saved), 0);
  free(saved);
  EXPECT_EQ(dir.read("COM2.PRN"), "x\r\n");
  EXPECT_EQ(dir.read("LPT1.PRN"), "y\r\n");
  struct stat st {};
  ASSERT_EQ(stat((dir / "LPT1.PRN").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // letters hold card numbers
}

TEST_F(PrinterTest, PipeDestination) {
  env.set("ALMS_LPT1", "|cat >> '" + (dir / "piped.out") + "'");
  printBytes("LPT1", "letter\r\n", env);
  printBytes("LPT1", "again\r\n", env);
  EXPECT_EQ(dir.read("piped.out"), "letter\r\nagain\r\n");
}

TEST_F(PrinterTest, FailuresArePrinterNotReady) {
  // A non-zero exit, a command the shell cannot find and a path through missing directories all
  // map to printerNotReady.
  env.set("ALMS_LPT1", "|exit 3");
  EXPECT_EQ(printError("LPT1", "x"), error::printerNotReady);
  env.set("ALMS_LPT1", "|/no/such/command");
  EXPECT_EQ(printError("LPT1", "x"), error::printerNotReady);
  env.set("ALMS_LPT1", dir / "no/such/dir/out");
  EXPECT_EQ(printError("LPT1", "x"), error::printerNotReady);
}

// A command that exits without reading must not kill the door by SIGPIPE.
TEST_F(PrinterTest, CommandThatStopsReadingIsAFailureNotASignal) {
  env.set("ALMS_LPT1", "|exec 0<&-; exit 0");
  // One mebibyte exceeds a pipe's buffer, so writing goes on after the reader has closed its
  // input. The job must report printerNotReady while the test process survives.
  EXPECT_EQ(printError("LPT1", std::string(1 << 20, 'x')), error::printerNotReady);
}

}  // namespace
}  // namespace alms

namespace alms {
namespace {

// Gives up after a number of pauses, as the door's watch does on F8.
class GiveUpWatch : public WaitWatch {
 public:
  // The pause that brings the count to zero throws ProgramExit, and earlier pauses wait out the
  // timeout through a DeadlineWatch.
  explicit GiveUpWatch(int pauses) : left_(pauses) {}
  void pause(int64_t timeoutMs) override {
    EXPECT_GT(timeoutMs, 0);
    if (--left_ <= 0) throw ProgramExit{};
    DeadlineWatch(timeoutMs, 0).pause(timeoutMs);
  }

 private:
  int left_;
};

bool processExists(pid_t pid) { return kill(pid, 0) == 0; }

class PrinterWaitTest : public PrinterTest {
 protected:
  // The job's error number, and how long it took.
  int timedError(std::string_view port, int64_t limitMs, WaitWatch* watch, int64_t& tookMs) {
    // Measures on the monotonic clock even when the job fails, so tests can check the limit was
    // waited out.
    const int64_t start = monotonicNowMs();
    int number = 0;
    try {
      printBytes(port, "letter\r\n", env, 32, watch, limitMs);
    } catch (const Failure& f) {
      number = f.errorNumber();
    }
    tookMs = monotonicNowMs() - start;
    return number;
  }
};

// A FIFO nobody reads must not block in open: the job waits its time, then fails.
TEST_F(PrinterWaitTest, FifoWithoutReaderFailsAtTheDeadline) {
  ASSERT_EQ(mkfifo((dir / "lp").c_str(), 0600), 0);
  env.set("ALMS_LPT1", dir / "lp");
  int64_t took = 0;
  EXPECT_EQ(timedError("LPT1", 300, nullptr, took), error::printerNotReady);
  // Taking at least the 300 ms limit shows the job waited for a reader until the deadline.
  EXPECT_GE(took, 300);
}

// A command that never finishes is stopped, with everything it started.
TEST_F(PrinterWaitTest, CommandThatNeverEndsIsStoppedAtTheDeadline) {
  // The shell records its process id, drains input, then becomes a long sleep, so only the
  // deadline can end it.
  env.set("ALMS_LPT1", "|echo $$ >" + (dir / "pid") + "; cat >/dev/null; exec sleep 1000");
  int64_t took = 0;
  EXPECT_EQ(timedError("LPT1", 500, nullptr, took), error::printerNotReady);
  EXPECT_GE(took, 500);
  const std::string pid = dir.read("pid");  // empty when stopped before it started
  if (!pid.empty()) {
    // kill with signal 0 checks that the recorded process is gone.
    EXPECT_FALSE(processExists(std::stoi(pid)));
  }
}

TEST_F(PrinterWaitTest, WatchEndsTheWaitAndStopsTheCommand) {
  env.set("ALMS_LPT1", "|echo $$ >" + (dir / "pid") + "; cat >/dev/null; exec sleep 1000");
  // The fifth pause throws ProgramExit, which must pass out of printBytes unchanged after the
  // command is stopped.
  GiveUpWatch watch(5);
  EXPECT_THROW(printBytes("LPT1", "letter\r\n", env, 32, &watch), ProgramExit);
  const std::string pid = dir.read("pid");
  if (!pid.empty()) {
    EXPECT_FALSE(processExists(std::stoi(pid)));
  }
}

// A reader that comes late still gets the letter.
TEST_F(PrinterWaitTest, FifoReaderThatComesLateGetsTheLetter) {
  ASSERT_EQ(mkfifo((dir / "lp").c_str(), 0600), 0);
  env.set("ALMS_LPT1", dir / "lp");
  const pid_t reader = fork();
  // The child opens the FIFO through cat only after 200 ms, so printBytes must keep waiting for a
  // reader. _exit(127) runs only if execl fails.
  if (reader == 0) {
    usleep(200 * 1000);
    const std::string copy = "cat " + (dir / "lp") + " >" + (dir / "got");
    execl("/bin/sh", "sh", "-c", copy.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  printBytes("LPT1", "letter\r\n", env, 32, nullptr, 20000);
  int status = 0;
  waitpid(reader, &status, 0);
  EXPECT_EQ(dir.read("got"), "letter\r\n");
}

}  // namespace
}  // namespace alms
