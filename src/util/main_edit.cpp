#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/environment.h"
#include "util/run_utility.h"

namespace {

constexpr const char* kUsage =
    "usage: almsedit [--help]\n"
    "Browse and edit the pledges in donor.dat, print letters, envelopes and\n"
    "reports, in the BBS directory that holds ALMSG.CFG and donor.dat.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::fprintf(stderr, "almsedit: unknown argument %s\n%s", argv[1], kUsage);
    return 1;
  }
  alms::SystemClock clock;
  return alms::runUtility(alms::Environment::fromProcess(), clock);
}
