#pragma once
// What almsedit's actions share for one run: the environment (printer
// ports, DOS names), the clock (today's date, waits), the settings of
// ALMSG.CFG and where the donor file is.
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/environment.h"
#include "util/utility_config.h"

namespace alms {

struct UtilityContext {
  const Environment& env;
  Clock& clock;
  UtilityConfig config;
  std::string donorPath;  // resolved Linux path of donor.dat
};

// Sends one print job to the printer port of ALMSG.CFG (LPT1 when it names
// no known port), reached as the door reaches it. A printer that is not
// ready throws Failure.
void printOnUtilityPrinter(const UtilityContext& context, std::string_view bytes, int location);

}  // namespace alms
