#pragma once
// What every drop-file reader and writer needs besides the session record:
// the environment (PCBDAT, ALMS_DRIVE_X for DOS names) and the clock.
#include "platform/clock.h"
#include "platform/environment.h"

namespace alms {

struct DropFileContext {
  const Environment& env;
  const Clock& clock;
};

}  // namespace alms
