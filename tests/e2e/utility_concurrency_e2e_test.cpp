// almsedit saving while doors on other nodes append pledges, and almsedit
// killed in the middle of a save: no pledge is lost or doubled, no record
// is torn, donor.dat is always whole.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "donorfile/donor_codec.h"
#include "door_process.h"
#include "platform/failure.h"
#include "utility_process.h"

namespace alms::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Builds donor record n with only the first name varying ("OLD1", "OLD2", ...), so counting first
// names afterwards tells each starting record apart from the callers' pledges, whose last name
// comes back as CALLER.
DonorRecord pledge(int n) {
  return {kRecordMark,  "10:00:00",
          "01-02-1995", "OLD" + std::to_string(n),
          "LAST",       "1 MAIN ST",
          "DOVER",      "NH",
          "03820",      "603-555-0100",
          "",           "",
          "",           "25",
          "00/00",      "0",
          "?",          ""};
}

// Concatenates records 1 to `records` in order through writeDonorRecord; donorFile(2) holds OLD1
// then OLD2, and donorFile(0) is an empty string.
std::string donorFile(int records) {
  std::string bytes;
  for (int n = 1; n <= records; ++n) writeDonorRecord(bytes, pledge(n));
  return bytes;
}

// A caller on a door of its own, driven up to the amount: the door has had
// donor.dat open since its start.
class Caller {
 public:
  // Each answer waits for the exact prompt before typing, so the door ends up parked at the amount
  // prompt. A missing prompt records a fatal failure, but ASSERT_TRUE only returns from expect(),
  // so the test checks HasFatalFailure after each construction.
  Caller(const std::string& dir, const std::string& name)
      : door_(DoorRun{dir, {"ALMSG.CFG", "FD"}, {}, CallerWiring::stdio}) {
    answer("Press (", "\r");
    answer("Press (", "\r");
    answer("Do you wish to continue with your donation? (Y/n) ", "y");
    answer("  First Name:  ", name + "\r");
    answer("   Last Name:  ", "caller\r");
    answer("     Address:  ", "1 main st\r");
    answer("        City:  ", "dover\r");
    answer("       State:  ", "nh\r");
    answer("         Zip:  ", "03820\r");
    answer("     Phone #:  ", "603\r");
    answer("Is the above information correct? (Y/n) ", "y");
    answer("Would you like to use a credit card? (Y/n) ", "n");
    answer("Press <ENTER> to continue:", "\r");
    answer("Press (", "\r");
    expect("Enter the amount you wish to donate: ");
  }
  // The pledge is appended when the amount is in.
  void giveAmount() { door_.caller().type("10\r"); }
  // The door must end with exit status 0 after the two Enter presses that follow the pledge.
  void finish() {
    answer("Press <ENTER> to continue:", "\r");
    answer("Press <ENTER> to continue:", "\r");
    EXPECT_EQ(door_.waitExit(), 0);
  }

 private:
  void expect(const std::string& prompt) {
    // On a missing prompt the message carries the caller's whole screen, which shows where the
    // door really stopped.
    ASSERT_TRUE(door_.expectCallerBytes(prompt)) << prompt << "\n" << door_.caller().screenText();
  }
  void answer(const std::string& prompt, const std::string& keys) {
    expect(prompt);
    door_.caller().type(keys);
  }
  DoorProcess door_;
};

// Four doors wait at the amount prompt before almsedit loads the two-record file. Then each round
// races one append against one save.
TEST(UtilityConcurrency, DoorsAppendingWhileTheUtilitySavesLoseNothing) {
  const std::string dir = makeWorkDir("concurrency");
  writeFile(dir + "/donor.dat", donorFile(2));

  constexpr int kCallers = 4;
  std::vector<std::unique_ptr<Caller>> callers;
  for (int i = 0; i < kCallers; ++i) {
    callers.push_back(std::make_unique<Caller>(dir, "node" + std::to_string(i + 1)));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
  }

  UtilityProcess edit({dir, {}, {}});
  // The utility must load exactly the two starting records, since no door has appended yet.
  ASSERT_TRUE(edit.waitForText("Record #: 1   of  2"));
  // Each door appends while the utility edits and saves at the same moment.
  for (int i = 0; i < kCallers; ++i) {
    // The pledge is typed first and the edit keys straight after, so the door's append and the
    // utility's save of the memo overlap.
    callers[static_cast<std::size_t>(i)]->giveAmount();
    edit.type("e\r\r\rmemo " + std::to_string(i) + "\r");
    // The next round starts only once row 14 shows this round's memo.
    ASSERT_TRUE(edit.waitFor([&] {
      return edit.screen().row(14).starts_with(" Memo Line: memo " + std::to_string(i));
    }));
  }
  for (auto& c : callers) c->finish();
  edit.type("q");
  ASSERT_EQ(edit.waitExit(), 0);

  // Every record must keep its mark (none torn), and each CALLER pledge must read 10. There must
  // be 2 + 4 = 6 records, with each first name seen once, so no pledge is lost or doubled.
  const std::vector<DonorRecord> records = readDonorFile(readFile(dir + "/donor.dat"));
  std::map<std::string, int> seen;
  for (const DonorRecord& r : records) {
    EXPECT_EQ(r.mark, kRecordMark);
    if (r.lastName == "CALLER") {
      EXPECT_EQ(r.amountPledged, "10") << r.firstName;
    }
    ++seen[r.firstName];
  }
  EXPECT_EQ(records.size(), 2u + kCallers);
  EXPECT_EQ(seen["OLD1"], 1);
  EXPECT_EQ(seen["OLD2"], 1);
  for (int i = 1; i <= kCallers; ++i) EXPECT_EQ(seen["NODE" + std::to_string(i)], 1) << i;
  ASSERT_FALSE(records.empty());
  // Record 0 (OLD1) must hold the last memo written, "memo 3" for four callers, so the final save
  // survived every append.
  EXPECT_EQ(records[0].memo, "memo " + std::to_string(kCallers - 1));
  fs::remove_all(dir);
}

// Each of 12 rounds restores the 20000-record file, starts an edit of record 1's memo and sends
// SIGKILL after a random 0 to 60000 microseconds. donor.dat must then equal either the old bytes
// or the fully changed bytes.
TEST(UtilityCrash, KilledDuringSavesDonorFileIsOldOrNewAndWhole) {
  const std::string dir = makeWorkDir("crash");
  // Large enough that a save takes a while to write.
  constexpr int kRecords = 20000;
  const std::string old = donorFile(kRecords);
  std::string changed;
  {
    // The expected new file is record 1 rewritten with memo EDITED, followed by the old file minus
    // the byte length of its first record as written.
    DonorRecord first = pledge(1);
    first.memo = "EDITED";
    writeDonorRecord(changed, first);
    changed += old.substr(donorRecordBytes(pledge(1)).size());
  }

  // A fresh seed is drawn on each run and printed with every failure, so a failing timing can be
  // replayed.
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 60000);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 12; ++round) {
    writeFile(dir + "/donor.dat", old);
    UtilityProcess edit({dir, {}, {}});
    // The longer 30-second limit allows for loading 20000 records.
    ASSERT_TRUE(edit.waitForText("of  " + std::to_string(kRecords), 30s)) << "seed " << seed;
    edit.type("e\r\r\rEDITED\r");
    const int delay = delayUs(random);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    kill(edit.pid(), SIGKILL);
    // The killed process is reaped before donor.dat is read.
    edit.waitExit();

    const std::string now = readFile(dir + "/donor.dat");
    EXPECT_TRUE(now == old || now == changed)
        << "seed " << seed << ", round " << round << ", killed after " << delay
        << " us: " << now.size() << " bytes";
    // Which outcome each round saw depends on timing, so it is reported through RecordProperty
    // rather than asserted.
    now == old ? ++sawOld : ++sawNew;
    // Whatever is left beside it is a temporary file, never the donor file.
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("donor.dat.")) fs::remove(entry.path());
    }
  }
  RecordProperty("old_then_new", std::to_string(sawOld) + "/" + std::to_string(sawNew));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace alms::e2e
