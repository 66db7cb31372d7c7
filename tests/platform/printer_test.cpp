#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/failure.h"
#include "support/scratch_files.h"

namespace alms {
namespace {

TEST(PrinterPortFor, KnownNamesExactlyElseLpt1) {
  struct Case {
    const char* name;
    const char* port;
  };
  const Case cases[] = {
      {"LPT1", "LPT1"}, {"LPT2", "LPT2"}, {"LPT3", "LPT3"}, {"COM1", "COM1"},
      {"COM2", "COM2"}, {"COM3", "LPT1"}, {"lpt2", "LPT1"}, {"", "LPT1"},
      {"LPT2 ", "LPT1"},
  };
  for (const Case& c : cases) EXPECT_EQ(printerPortFor(c.name), c.port) << c.name;
}

class PrinterTest : public ::testing::Test {
 protected:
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
  EXPECT_EQ(dir.read("printer.out"), "page one\r\n\f\r\npage two\r\n");
}

TEST_F(PrinterTest, UnsetPortGoesToPrnFileInCurrentDirectory) {
  char* saved = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  printBytes("COM2", "x\r\n", env);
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
  EXPECT_EQ(printError("LPT1", std::string(1 << 20, 'x')), error::printerNotReady);
}

}  // namespace
}  // namespace alms
