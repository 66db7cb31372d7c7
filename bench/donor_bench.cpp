// One step of almsedit's work on the donor file in the current directory,
// timed: load, save, the printed report or the screen report. Built and
// run by bench/donor_file_bench.py; prints the step's seconds.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/event_wait.h"
#include "platform/failure.h"
#include "platform/sysop_terminal.h"
#include "util/donor_table.h"
#include "util/reports.h"
#include "util/utility_context.h"
#include "util/utility_screen.h"

namespace {

// The screen report's page waits pass at once: no one reads the pages.
class InstantWait : public alms::EventWait {
 public:
  explicit InstantWait(alms::FakeClock& clock) : clock_(clock) {}
  void wait(int, int, int64_t timeoutMs) override { clock_.advanceMs(timeoutMs); }

 private:
  alms::FakeClock& clock_;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace alms;
  if (argc != 2) {
    std::fputs("usage: donor_bench load|save|printed-report|screen-report\n", stderr);
    return 2;
  }
  const std::string step = argv[1];
  const Environment env = Environment::fromProcess();
  const std::string path = donorFilePath(env);
  FakeClock clock;
  const auto start = std::chrono::steady_clock::now();
  double seconds = 0;
  if (step == "load") {
    auto table = loadDonorTable(path);
    seconds = secondsSince(start);
    if (!table) return 1;
    std::fprintf(stderr, "%d records\n", table->recordCount());
  } else if (step == "save") {
    auto table = loadDonorTable(path);
    if (!table) return 1;
    const auto saveStart = std::chrono::steady_clock::now();
    saveDonorTable(*table, path);
    seconds = secondsSince(saveStart);
  } else if (step == "printed-report" || step == "screen-report") {
    UtilityContext context{env, clock, {}, path};
    if (step == "printed-report") {
      printReport(context);
    } else {
      HeadlessTerminal terminal;
      InstantWait wait(clock);
      UtilityScreen screen(terminal, wait, clock);
      // The closing wait for a key ends a run without a keyboard.
      try {
        showReportOnScreen(screen, context);
      } catch (const ProgramExit&) {
      }
    }
    seconds = secondsSince(start);
  } else {
    std::fprintf(stderr, "unknown step %s\n", step.c_str());
    return 2;
  }
  std::printf("%.6f\n", seconds);
  return 0;
}
