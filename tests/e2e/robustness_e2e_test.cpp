// The door on a failing machine and with hostile peers: a full disk, a
// printer that never answers, another process holding the donor file's
// lock, numbers at their limits, a telnet client that never ends a
// sub-negotiation. Each run asserts the two promises: the donor file holds
// whole records only and the drop file is the old one or the new one
// (nothing lost), and the door ends through its normal path in bounded time
// (nothing hangs).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "door_process.h"
#include "pledge_pages.h"

namespace alms::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kPagePrompt = "Press <ENTER> to continue:";

// One whole record of the donor file, as another node wrote it before.
const std::string kOldRecord = [] {
  const char* fields[] = {"****************************************",
                          "09:00:00",
                          "12-01-2026",
                          "ANN",
                          "LEE",
                          "2 ELM",
                          "KEENE",
                          "NH",
                          "03431",
                          "555",
                          "",
                          "",
                          "",
                          "10",
                          "00/00",
                          "0",
                          "?",
                          ""};
  std::string record;
  for (const char* f : fields) record += std::string("\"") + f + "\"\r\n";
  return record;
}();

// True when the bytes are whole 18-line records and nothing else.
bool wholeRecords(const std::string& donor) {
  int lines = 0;
  for (size_t at = 0; at < donor.size();) {
    const size_t end = donor.find("\r\n", at);
    if (end == std::string::npos || donor[at] != '"' || donor[end - 1] != '"') return false;
    ++lines;
    at = end + 2;
  }
  return lines % 18 == 0;
}

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  return names;
}

void answer(DoorProcess& door, const std::string& prompt, const std::string& keys) {
  ASSERT_TRUE(door.expectCallerBytes(prompt)) << "waiting for: " << prompt << "\n"
                                              << door.caller().screenText();
  door.caller().type(keys);
}

// From the title to the amount; the pages after it are left to the test.
void pledgeUpToTheAmount(DoorProcess& door, const std::string& amount) {
  answerPages(upToTheAmount(pledgePages({.card = true, .amount = amount, .phone = "603-555-0100"})),
              [&](const Page& page) { answer(door, page.prompt, page.keys); });
}

// Whether the door stores the pledge as soon as the amount is taken, or
// after the address and closing pages: learnt once from a plain pledge, so
// the tests below know when the door is at the record.
bool recordComesBeforeThePages() {
  static const bool before = [] {
    const std::string dir = makeWorkDir("recordorder");
    DoorProcess door({dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::stdio});
    pledgeUpToTheAmount(door, "1");
    EXPECT_TRUE(door.expectCallerBytes(kPagePrompt));
    return !readFile(dir + "/donor.dat").empty();
  }();
  return before;
}

class Robustness : public ::testing::Test {
 protected:
  void start(const std::string& name, DoorRun run = {}, RunConditions conditions = {}) {
    if (dir_.empty()) dir_ = makeWorkDir(name);
    pagesSeen_ = 0;
    run.dir = dir_;
    if (run.args.empty()) run.args = {"ALMSG.CFG", "FD"};
    // A pipe, as a terminal would be: no file size limit applies to it.
    int err[2];
    ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
    if (stderr_ >= 0) ::close(stderr_);
    stderr_ = err[0];
    stderrText_.clear();
    fcntl(stderr_, F_SETFL, O_NONBLOCK);
    conditions.stderrFd = err[1];
    door_ = std::make_unique<DoorProcess>(run, conditions);
    ::close(err[1]);
  }
  ~Robustness() override {
    if (stderr_ >= 0) ::close(stderr_);
  }
  // What the door wrote to standard error so far.
  std::string standardError() {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(stderr_, buf, sizeof buf)) > 0)
      stderrText_.append(buf, static_cast<size_t>(n));
    return stderrText_;
  }
  void answer(const std::string& prompt, const std::string& keys) {
    e2e::answer(*door_, prompt, keys);
  }
  void pledgeUpToTheAmount(const std::string& amount) { e2e::pledgeUpToTheAmount(*door_, amount); }
  // Up to the moment the door writes the record (and waits for the lock).
  void completePledge() {
    if (recordComesBeforeThePages()) {
      // The line end after the amount: the amount has been taken.
      ASSERT_TRUE(door_->expectCallerBytes("\r\n")) << door_->caller().screenText();
    } else {
      answer(kPagePrompt, "\r");
      answer(kPagePrompt, "\r");
      // The screen is cleared right before the record is written.
      ASSERT_TRUE(door_->expectCallerBytes("\x1b[2J")) << door_->caller().screenText();
    }
    pagesSeen_ = door_->caller().received().size();
  }
  // Answers every page that comes until the door says goodbye or ends.
  bool pagesToTheEnd(std::chrono::seconds limit) {
    for (;;) {
      size_t page = std::string::npos;
      bool bye = false;
      const bool seen = door_->waitFor(
          [&] {
            const std::string& got = door_->caller().received();
            page = got.find(kPagePrompt, pagesSeen_);
            bye = got.find("reloads.", pagesSeen_) != std::string::npos;
            return page != std::string::npos || bye || door_->exited();
          },
          limit);
      if (!seen) return false;
      if (page == std::string::npos) return true;
      pagesSeen_ = page + kPagePrompt.size();
      door_->caller().type("\r");
    }
  }
  size_t pagesSeen_ = 0;
  std::string file(const std::string& name) { return readFile(dir_ + "/" + name); }
  // LINTEL.ERR, never left empty, and what went to standard error instead.
  std::string logged() {
    if (fs::exists(dir_ + "/LINTEL.ERR")) {
      EXPECT_FALSE(file("LINTEL.ERR").empty());
    }
    return file("LINTEL.ERR") + standardError();
  }

  std::string dir_;
  std::unique_ptr<DoorProcess> door_;
  int stderr_ = -1;
  std::string stderrText_;
};

// A full disk (the file size limit) cutting the append at several points:
// the donor file keeps the records it had, the failure is logged with the
// pledge the sysop must enter by hand, and the door ends.
TEST_F(Robustness, FullDiskDuringTheAppendLeavesWholeRecords) {
  for (const long room : {0L, 1L, 60L, 150L}) {
    SCOPED_TRACE(room);
    dir_ = makeWorkDir("fulldonor" + std::to_string(room));
    writeFile(dir_ + "/donor.dat", kOldRecord);
    RunConditions limited;
    limited.fileSizeLimit = static_cast<long>(kOldRecord.size()) + room;
    start("", {}, limited);
    pledgeUpToTheAmount("50");
    completePledge();
    EXPECT_EQ(door_->waitExit(20s), 0);
    EXPECT_EQ(file("donor.dat"), kOldRecord);
    const std::string log = logged();
    EXPECT_NE(log.find("Lintel: ERROR #  61  in Line 31 "), std::string::npos) << log;
    EXPECT_NE(log.find("PLEDGE NOT STORED: JANE DONOR $50.00"), std::string::npos) << log;
    EXPECT_EQ(log.find("4111"), std::string::npos);  // never a card number
    dir_.clear();
  }
}

// A full disk cutting the drop file's write-back: the BBS keeps its old
// file whole, no temporary file is left, and the failure reaches the log or,
// where the log cannot take it either, standard error.
TEST_F(Robustness, FullDiskDuringTheWriteBackLeavesTheOldDropFile) {
  const auto declineAndEnd = [&](long limit) {
    RunConditions limited;
    limited.fileSizeLimit = limit;
    start("", {}, limited);
    answer("Press (", "\r");
    answer("Press (", "\r");
    answer("Do you wish to continue with your donation? (Y/n) ", "n");
    answer(kPagePrompt, "\r");
    EXPECT_EQ(door_->waitExit(20s), 0);
  };
  // Without a limit first, for the size of the file written back.
  dir_ = makeWorkDir("fulldropsize");
  declineAndEnd(-1);
  const long size = static_cast<long>(file("DOOR.SYS").size());
  for (const long limit : {0L, 1L, 100L, size - 1}) {
    SCOPED_TRACE(limit);
    dir_ = makeWorkDir("fulldrop" + std::to_string(limit));
    const std::string before = file("DOOR.SYS");
    declineAndEnd(limit);
    EXPECT_EQ(file("DOOR.SYS"), before);
    for (const std::string& name : namesIn(dir_))
      EXPECT_EQ(name.find("DOOR.SYS."), std::string::npos);
    EXPECT_NE(logged().find("Lintel: ERROR #  61  in Line 90 "), std::string::npos) << logged();
    if (limit < 60) {  // shorter than the log line: standard error has it
      EXPECT_NE(standardError().find("Lintel: ERROR #  61  in Line 90 "), std::string::npos);
      EXPECT_FALSE(fs::exists(dir_ + "/LINTEL.ERR"));
    }
    dir_.clear();
  }
}

// A print command that never finishes: SIGTERM during the wait ends the
// session through its normal path (drop file written back), the command is
// stopped, and the pledge stored before the letter stays.
TEST_F(Robustness, SignalEndsAWaitForAPrinterCommandThatNeverFinishes) {
  dir_ = makeWorkDir("printsleep");
  DoorRun run;
  run.env["ALMS_LPT1"] = "|echo $$ >" + dir_ + "/printer.pid; exec sleep 1000";
  start("", run);
  pledgeUpToTheAmount("50");
  completePledge();
  ASSERT_TRUE(door_->waitFor(
      [&] { return wholeRecords(file("donor.dat")) && !file("donor.dat").empty(); }, 15s));
  kill(door_->pid(), SIGTERM);
  // Well inside the printer's own 30 seconds.
  EXPECT_EQ(door_->waitExit(10s), 0);
  EXPECT_TRUE(wholeRecords(file("donor.dat")));
  EXPECT_NE(file("donor.dat").find("\"JANE\""), std::string::npos);
  EXPECT_NE(file("DOOR.SYS").find("JOHN CALLER\r\n"), std::string::npos);
  const std::string pid = file("printer.pid");
  if (!pid.empty()) {
    EXPECT_NE(kill(std::stoi(pid), 0), 0) << "print command still running";
  }
}

// A FIFO printer nobody reads: the door does not block in open; after the
// printer's 30 seconds it logs a printer error and says goodbye as usual.
TEST_F(Robustness, FifoPrinterWithoutReaderIsGivenUpOn) {
  dir_ = makeWorkDir("printfifo");
  ASSERT_EQ(mkfifo((dir_ + "/lp").c_str(), 0600), 0);
  DoorRun run;
  run.env["ALMS_LPT1"] = dir_ + "/lp";
  start("", run);
  pledgeUpToTheAmount("25");
  completePledge();
  // The printer's 30 seconds, then the pages that are left and goodbye.
  ASSERT_TRUE(pagesToTheEnd(60s)) << door_->caller().screenText();
  EXPECT_NE(door_->caller().received().find("reloads."), std::string::npos);
  EXPECT_EQ(door_->waitExit(10s), 0);
  EXPECT_TRUE(wholeRecords(file("donor.dat")));
  EXPECT_NE(file("donor.dat").find("\"25\""), std::string::npos);
  EXPECT_NE(logged().find("Lintel: ERROR #  57  in Line 32 "), std::string::npos) << logged();
}

// Another process holding the donor file's lock.
class LockedDonorFile : public Robustness {
 protected:
  void SetUp() override {
    dir_ = makeWorkDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    writeFile(dir_ + "/donor.dat", kOldRecord);
    holder_ = ::open((dir_ + "/donor.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder_, LOCK_EX), 0);
  }
  void TearDown() override {
    if (holder_ >= 0) ::close(holder_);
  }
  // Up to the moment the door asks for the lock.
  void pledgeUntilTheLock() {
    start("");
    pledgeUpToTheAmount("75");
    completePledge();
  }
  void expectUnstoredPledgeLogged() {
    EXPECT_EQ(file("donor.dat"), kOldRecord);
    const std::string log = logged();
    EXPECT_NE(log.find("Lintel: PLEDGE NOT STORED: JANE DONOR $75.00 ON "), std::string::npos)
        << log;
    EXPECT_EQ(log.find("4111"), std::string::npos);
    EXPECT_NE(file("DOOR.SYS").find("JOHN CALLER\r\n"), std::string::npos);
  }
  int holder_ = -1;
};

TEST_F(LockedDonorFile, RecordIsWrittenOnceTheLockComes) {
  pledgeUntilTheLock();
  // The door waits; it has written nothing.
  EXPECT_FALSE(door_->waitFor([&] { return door_->exited(); }, 1s));
  EXPECT_EQ(file("donor.dat"), kOldRecord);
  ::close(holder_);
  holder_ = -1;
  EXPECT_TRUE(pagesToTheEnd(20s)) << door_->caller().screenText();
  EXPECT_EQ(door_->waitExit(20s), 0);
  const std::string donor = file("donor.dat");
  EXPECT_EQ(donor.substr(0, kOldRecord.size()), kOldRecord);
  EXPECT_TRUE(wholeRecords(donor));
  EXPECT_NE(donor.find("\"75\""), std::string::npos);
}

TEST_F(LockedDonorFile, TerminationSignalEndsTheWait) {
  pledgeUntilTheLock();
  kill(door_->pid(), SIGTERM);
  EXPECT_EQ(door_->waitExit(15s), 0);
  expectUnstoredPledgeLogged();
}

TEST_F(LockedDonorFile, SysopF8EndsTheWaitWithGoodbye) {
  pledgeUntilTheLock();
  door_->console().type("\x1b[19~");  // F8
  ASSERT_TRUE(door_->expectCallerBytes("reloads.")) << door_->caller().screenText();
  EXPECT_EQ(door_->waitExit(15s), 0);
  expectUnstoredPledgeLogged();
}

// 32,767 minutes left and the sysop's Up key: the count stops at what
// DOOR.SYS's field holds, the caller is not thrown out, the status line
// keeps its columns, and the number written back is not negative.
TEST_F(Robustness, MinutesAtTheLimitStopThere) {
  dir_ = makeWorkDir("minutes");
  std::string doorSys = file("DOOR.SYS");
  const size_t at = doorSys.find("\r\n60\r\n");  // line 19, minutes left
  ASSERT_NE(at, std::string::npos);
  doorSys.replace(at, 6, "\r\n32767\r\n");
  writeFile(dir_ + "/DOOR.SYS", doorSys);
  start("");
  answer("Press (", "");
  ASSERT_TRUE(door_->waitForConsoleText("HOME=Help")) << door_->console().screenText();
  door_->console().type("\x1b[A");  // Up: five minutes more
  door_->caller().type("\r");
  answer("Press (", "\r");
  answer("Do you wish to continue with your donation? (Y/n) ", "n");
  ASSERT_TRUE(door_->expectCallerBytes(kPagePrompt));
  const std::string status = door_->console().row(25);
  EXPECT_EQ(status.substr(68, 6), "32767 ") << status;
  EXPECT_EQ(status[76], ':') << status;  // the clock still at column 75
  door_->caller().type("\r");
  EXPECT_EQ(door_->waitExit(), 0);
  EXPECT_EQ(door_->caller().received().find("your time has expired"), std::string::npos);
  EXPECT_NE(file("DOOR.SYS").find("\r\n32767\r\n"), std::string::npos) << file("DOOR.SYS");
}

// "000" pledges nothing, as "0" does: no record and no letter.
TEST_F(Robustness, AmountOfZeroesIsNoPledge) {
  for (const char* amount : {"00", "000"}) {
    SCOPED_TRACE(amount);
    dir_ = makeWorkDir(std::string("zero") + amount);
    start("");
    pledgeUpToTheAmount(amount);
    answer(kPagePrompt, "\r");
    answer(kPagePrompt, "\r");
    EXPECT_EQ(door_->waitExit(), 0);
    EXPECT_EQ(file("donor.dat"), "");
    EXPECT_FALSE(fs::exists(dir_ + "/LPT1.PRN"));
    dir_.clear();
  }
}

// The client's end of a telnet socket handed to the door as descriptor 3.
class TelnetClient {
 public:
  TelnetClient() {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
      throw std::runtime_error("socketpair");
    mine_ = pair[0];
    doorEnd_ = pair[1];
    fcntl(mine_, F_SETFL, O_NONBLOCK);
  }
  ~TelnetClient() {
    ::close(mine_);
    if (doorEnd_ >= 0) ::close(doorEnd_);
  }
  int doorEnd() const { return doorEnd_; }
  void closeDoorEnd() {
    ::close(doorEnd_);
    doorEnd_ = -1;
  }
  // Sends everything, reading what the door sends meanwhile.
  void send(const std::string& bytes, DoorProcess& door) {
    size_t done = 0;
    door.waitFor(
        [&] {
          take();
          const ssize_t n = ::write(mine_, bytes.data() + done, bytes.size() - done);
          if (n > 0) done += static_cast<size_t>(n);
          return done == bytes.size();
        },
        60s);
    ASSERT_EQ(done, bytes.size());
  }
  // Waits until the door has sent the text after what was matched before.
  bool expect(const std::string& text, DoorProcess& door) {
    size_t found = std::string::npos;
    const bool ok = door.waitFor(
        [&] {
          take();
          found = received_.find(text, matched_);
          return found != std::string::npos;
        },
        20s);
    if (ok) matched_ = found + text.size();
    return ok;
  }
  const std::string& received() const { return received_; }

 private:
  void take() {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(mine_, buf, sizeof buf)) > 0) received_.append(buf, static_cast<size_t>(n));
  }
  int mine_ = -1, doorEnd_ = -1;
  std::string received_;
  size_t matched_ = 0;
};

// A 300 KB sub-negotiation sent while the title page waits: none of it is
// taken as keys, so the pages go by only as the caller's own keys say.
TEST_F(Robustness, HugeTelnetSubnegotiationNeverReachesAPrompt) {
  dir_ = makeWorkDir("telnetsb");
  TelnetClient client;
  DoorRun run;
  run.args = {"ALMSG.CFG"};
  run.wiring = CallerWiring::none;
  run.env["ALMS_COM1"] = "telnet:3";
  RunConditions socket;
  socket.passedFd = client.doorEnd();
  start("", run, socket);
  client.closeDoorEnd();
  ASSERT_TRUE(client.expect("\x1b[6n", *door_));
  client.send("\x1b[1;1R", *door_);
  ASSERT_TRUE(client.expect("Press (", *door_)) << client.received();
  std::string sb = "\xff\xfa\x18";
  sb += std::string(300 * 1024, 'y');
  sb += "\xff\xf0";
  client.send(sb, *door_);
  client.send("\r", *door_);
  ASSERT_TRUE(client.expect("Press (", *door_));
  client.send("\r", *door_);
  ASSERT_TRUE(client.expect("Do you wish to continue with your donation? (Y/n) ", *door_));
  client.send("n", *door_);
  ASSERT_TRUE(client.expect(kPagePrompt, *door_));
  client.send("\r", *door_);
  EXPECT_EQ(door_->waitExit(), 0);
  EXPECT_EQ(client.received().find("First Name"), std::string::npos);
  EXPECT_EQ(file("donor.dat"), "");
}

}  // namespace
}  // namespace alms::e2e
