// almsedit's reports: the S, P, T and R keys on a real terminal, and the
// non-interactive --report and --csv forms run as a script would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "donorfile/donor_codec.h"
#include "door_process.h"
#include "utility_process.h"

namespace alms::e2e {
namespace {

namespace fs = std::filesystem;

// Makes donor record n ("DONORn LAST") with the given card number, pledged amount and received
// amount.
DonorRecord pledge(int n, const char* cardNumber, const char* pledged, const char* received) {
  return {kRecordMark,  "10:00:00",
          "01-02-1995", "DONOR" + std::to_string(n),
          "LAST",       "1 MAIN ST",
          "DOVER",      "NH",
          "03820",      "603-555-0100",
          "",           "",
          cardNumber,   pledged,
          "00/00",      received,
          "?",          ""};
}

// Even records get card 4111 and receive their full 25; odd records have no card and receive 10.
// For donorFile(2) this gives pledged 50, received 35, standing 15, with cash 10 and credit 25.
// For 16 records it gives 400, 280, 120, with cash 8 × 10 = 80 and credit 8 × 25 = 200.
std::string donorFile(int records) {
  std::string bytes;
  for (int n = 1; n <= records; ++n) {
    writeDonorRecord(bytes, pledge(n, n % 2 == 0 ? "4111" : "", "25", n % 2 == 0 ? "25" : "10"));
  }
  return bytes;
}

// Every line ends in CR LF, and the 74-underscore rule is followed by a blank line.
const std::string kReportHeader =
    "\r\n\r\n"
    "                     Almsgate Utility\r\n"
    "                               Financial Report\r\n"
    "\r\n\r\n"
    "   Date          Name                     Amount     Amount     Amount    \r\n"
    "                                         Pledged   Received   Standing    \r\n" +
    std::string(74, '_') + "\r\n\r\n";

// The printed report of donorFile(2).
const std::string kTwoRecordReport =
    kReportHeader +
    "   01-02-1995    DONOR1 LAST               25.00      10.00      15.00\r\n"
    "   01-02-1995    DONOR2 LAST               25.00      25.00       0.00\r\n" +
    std::string(38, ' ') + std::string(38, '_') + "\r\n\r\n" +
    "                                       $   50.00  $   35.00  $   15.00\r\n"
    "\r\n\r\n"
    "                                 Cash Donations   $   10.00\r\n\r\n"
    "                               Credit Donations   $   25.00\r\n\r\n"
    "                                Total Donations   $   35.00\r\n"
    "\f\r\n";

struct Captured {
  // exitCode stays -1 when the pipes cannot be made.
  int exitCode = -1;
  std::string out, err;
};

// Runs almsedit without a terminal, as cron does, and collects its output.
Captured runAlmsedit(const std::string& dir, std::vector<std::string> args) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  // setsid leaves the child without a controlling terminal, standard input reads /dev/null and
  // only PATH is set, so the program runs with no terminal, HOME or TERM.
  if (pid == 0) {
    setsid();
    dup2(out[1], 1);
    dup2(err[1], 2);
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    close(out[0]);
    close(err[0]);
    // Exit code 127 marks a missing directory or a failed execve, both before the program itself
    // runs.
    if (chdir(dir.c_str()) != 0) _exit(127);
    std::vector<char*> argv{const_cast<char*>(ALMSEDIT_PATH)};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    char path[] = "PATH=/usr/bin:/bin";
    char* envp[] = {path, nullptr};
    execve(argv[0], argv.data(), envp);
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  Captured c;
  // Standard error is one line at most; the report can outgrow a pipe's buffer.
  char buf[65536];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    c.out.append(buf, static_cast<size_t>(n));
  for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;)
    c.err.append(buf, static_cast<size_t>(n));
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal is reported as 128 plus the signal number, the way a shell reports it.
  c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return c;
}

class UtilityReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory is named after the current test, so each test gets a folder of its own;
    // TearDown removes it.
    dir_ = makeWorkDir(std::string("reports_") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::map<std::string, std::string> printerEnv() const {
    // ALMS_LPT1 names the file that receives printer output, here printer.prn in the work
    // directory.
    return {{"ALMS_LPT1", path("printer.prn")}};
  }

  std::string dir_;
};

TEST_F(UtilityReportsTest, ReportToPrinterPrintsTheWholeReport) {
  writeFile(path("donor.dat"), donorFile(2));
  UtilityProcess edit({dir_, {}, printerEnv()});
  ASSERT_TRUE(edit.waitForText("Record #: 1   of  2")) << edit.screen().screenText();
  edit.type("p");
  // The printer file is polled until it matches the whole report byte for byte, so a partly
  // written file just keeps the wait going.
  ASSERT_TRUE(edit.waitFor([&] { return readFile(path("printer.prn")) == kTwoRecordReport; }))
      << readFile(path("printer.prn"));
  edit.type("q");
  EXPECT_EQ(edit.waitExit(), 0);
}

TEST_F(UtilityReportsTest, RecordToPrinterAndTextToDisk) {
  writeFile(path("donor.dat"), donorFile(2));
  UtilityProcess edit({dir_, {}, printerEnv()});
  ASSERT_TRUE(edit.waitForText("Record #: 1   of  2"));
  edit.type("\x1b[6~");  // PgDn: record 2
  ASSERT_TRUE(edit.waitForText("Record #: 2   of  2"));
  // After these keys, DONOR.TXT must be two identical halves holding record 2, with owner read and
  // write permissions only. The printer file must hold the same record, including its card number.
  edit.type("rTt");
  // Searching for "Memo" only from byte 800 on means the wait ends once the later copy has been
  // written.
  ASSERT_TRUE(edit.waitFor(
      [&] { return readFile(path("DONOR.TXT")).find("Memo", 800) != std::string::npos; }));
  const std::string block =
      readFile(path("DONOR.TXT")).substr(0, readFile(path("DONOR.TXT")).size() / 2);
  EXPECT_EQ(readFile(path("DONOR.TXT")), block + block);
  EXPECT_NE(block.find("               Name: DONOR2 LAST\r\n"), std::string::npos);
  EXPECT_EQ(fs::status(path("DONOR.TXT")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  const std::string printout = readFile(path("printer.prn"));
  EXPECT_NE(printout.find("                 Name: DONOR2 LAST\r\n"), std::string::npos);
  EXPECT_NE(printout.find("               Card #: 4111\r\n"), std::string::npos);
  edit.type("q");
  EXPECT_EQ(edit.waitExit(), 0);
}

// The screen report stops after 14 detail lines and waits for a key. Row 8 holds the first line
// and row 21 the 14th (8 + 13), and Enter brings a new page with the totals. Any key after the
// report returns to record 1.
TEST_F(UtilityReportsTest, ReportToScreenPagesAfterFourteenLines) {
  writeFile(path("donor.dat"), donorFile(16));
  UtilityProcess edit({dir_, {}, {}});
  ASSERT_TRUE(edit.waitForText("Record #: 1   of  16"));
  edit.type("s");
  ASSERT_TRUE(edit.waitForText("DONOR14 LAST"));
  EXPECT_EQ(edit.screen().row(1), "                     Almsgate Utility");
  EXPECT_EQ(edit.screen().row(4), "   [Press Enter]");
  EXPECT_EQ(edit.screen().row(8),
            "   01-02-1995      DONOR1 LAST               25.00      10.00      15.00");
  EXPECT_TRUE(edit.screen().row(21).starts_with("   01-02-1995      DONOR14 LAST "));
  EXPECT_EQ(edit.screen().screenText().find("DONOR15"), std::string::npos) << "waits for a key";
  edit.type("\r");
  ASSERT_TRUE(edit.waitForText("Total Donations"));
  EXPECT_EQ(edit.screen().screenText().find("DONOR14 "), std::string::npos) << "a new page";
  EXPECT_NE(edit.screen().screenText().find("$  400.00  $  280.00  $  120.00"), std::string::npos)
      << edit.screen().screenText();
  EXPECT_NE(edit.screen().screenText().find("Cash Donations     $   80.00"), std::string::npos);
  EXPECT_NE(edit.screen().screenText().find("Credit Donations     $  200.00"), std::string::npos);
  edit.type("x");
  ASSERT_TRUE(edit.waitForText("Record #: 1   of  16"));
  edit.type("q");
  EXPECT_EQ(edit.waitExit(), 0);
}

TEST_F(UtilityReportsTest, ReportOnStandardOutput) {
  writeFile(path("donor.dat"), donorFile(2));
  // --report must write exactly the printed report to standard output and nothing to standard
  // error, and must leave donor.dat unchanged.
  const Captured run = runAlmsedit(dir_, {"--report"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, kTwoRecordReport);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(readFile(path("donor.dat")), donorFile(2));
}

// Record 2 has a comma in its address, and a hand-edited last name holding a raw double quote. In
// the CSV, both fields must be quoted, with the inner quote doubled. Amounts must come out with
// two decimals ("10" becomes 10.00, "0" becomes 0.00), and the record mark must not be a column.
TEST_F(UtilityReportsTest, CsvFileOfEveryRecord) {
  std::string bytes = donorFile(1);
  DonorRecord odd = pledge(2, "", "10", "0");
  odd.address = "2 ELM ST, APT B";
  odd.lastName = "@LAST@";
  writeDonorRecord(bytes, odd);
  // A line edited by hand without quotes keeps a double quote inside it.
  const std::string quoted = "\"@LAST@\"\r\n";
  // writeDonorRecord stores "@LAST@" with surrounding quotes, and the whole quoted line is swapped
  // for the unquoted O"BRIEN.
  bytes.replace(bytes.find(quoted), quoted.size(), "O\"BRIEN\r\n");
  writeFile(path("donor.dat"), bytes);
  const Captured run = runAlmsedit(dir_, {"--csv", "books.csv"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(readFile(path("books.csv")),
            "time,date,firstName,lastName,address,city,state,zip,phone,cardType,cardExpiry,"
            "cardNumber,amountPledged,bbsExpiry,amountReceived,memo,cardHolder\r\n"
            "10:00:00,01-02-1995,DONOR1,LAST,1 MAIN ST,DOVER,NH,03820,603-555-0100,,,,25.00,"
            "00/00,10.00,?,\r\n"
            "10:00:00,01-02-1995,DONOR2,\"O\"\"BRIEN\",\"2 ELM ST, APT B\",DOVER,NH,03820,"
            "603-555-0100,,,,10.00,00/00,0.00,?,\r\n");
  EXPECT_EQ(fs::status(path("books.csv")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readFile(path("donor.dat")), bytes);
}

TEST_F(UtilityReportsTest, NonInteractiveFormsRefuseWithOneLine) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool withDonorFile;
    std::string error;
  };
  // The last case names the donor file in capitals, and it must still be refused.
  const Case cases[] = {
      {"missing file, report",
       {"--report"},
       false,
       "almsedit: donor.dat not found in this directory\n"},
      {"missing file, csv",
       {"--csv", "books.csv"},
       false,
       "almsedit: donor.dat not found in this directory\n"},
      {"csv without a file name", {"--csv"}, true, "almsedit: --csv needs a file name\n"},
      {"csv over the donor file",
       {"--csv", "DONOR.DAT"},
       true,
       "almsedit: DONOR.DAT is the donor file itself; choose another name\n"},
  };
  // Every case must exit 1 with an empty standard output, leave donor.dat as it was and create no
  // books.csv. Only the first line of standard error is compared.
  for (const Case& c : cases) {
    fs::remove(path("donor.dat"));
    if (c.withDonorFile) writeFile(path("donor.dat"), donorFile(1));
    const Captured run = runAlmsedit(dir_, c.args);
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.error) << c.name;
    if (c.withDonorFile) {
      EXPECT_EQ(readFile(path("donor.dat")), donorFile(1)) << c.name;
    }
    EXPECT_FALSE(fs::exists(path("books.csv"))) << c.name;
  }
}

// An empty donor file must still give the full header and totals of 0.00, ending in a form feed.
TEST_F(UtilityReportsTest, AnEmptyDonorFileGivesAnEmptyReport) {
  writeFile(path("donor.dat"), "");
  const Captured run = runAlmsedit(dir_, {"--report"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, kReportHeader.size()), kReportHeader);
  EXPECT_NE(run.out.find("Total Donations   $    0.00\r\n\f\r\n"), std::string::npos);
}

}  // namespace
}  // namespace alms::e2e
