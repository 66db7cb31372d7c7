/*
 * Entry point of almsedit. With no argument it runs the interactive utility. Otherwise it handles
 * exactly one of --help, --report or --csv FILE and exits without opening a terminal. Any other
 * argument is rejected with exit code 1.
 */
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/clock.h"
#include "platform/environment.h"
#include "util/books_output.h"
#include "util/run_utility.h"

namespace {

constexpr const char* kUsage =
    "usage: almsedit [--help | --report | --csv FILE]\n"
    "Browse and edit the pledges in donor.dat, print letters, envelopes and\n"
    "reports, in the BBS directory that holds ALMSG.CFG and donor.dat.\n"
    "  --report    write the printed financial report to standard output\n"
    "  --csv FILE  write every record to FILE as CSV, with a header row\n"
    "Both read donor.dat without changing it, and exit 0, or 1 after one line\n"
    "on standard error.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // The environment is built only after --help has been ruled out, so the help text prints from
    // any directory.
    const alms::Environment env = alms::Environment::fromProcess();
    // --report takes no further argument; "--report x" falls through to the unknown-argument
    // message.
    if (std::strcmp(argv[1], "--report") == 0 && argc == 2) {
      return alms::writeReportTo(std::cout, std::cerr, env);
    }
    if (std::strcmp(argv[1], "--csv") == 0) {
      // The exit code is whatever writeCsvFile returns; a missing or extra file name is refused
      // here before anything is read.
      if (argc == 3) return alms::writeCsvFile(argv[2], std::cerr, env);
      std::fprintf(stderr, "almsedit: --csv needs a file name\n%s", kUsage);
      return 1;
    }
    std::fprintf(stderr, "almsedit: unknown argument %s\n%s", argv[1], kUsage);
    return 1;
  }
  alms::SystemClock clock;
  // This path is reached only with no arguments at all.
  return alms::runUtility(alms::Environment::fromProcess(), clock);
}
