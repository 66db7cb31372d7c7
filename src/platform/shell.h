#pragma once
// The sysop's command shell: $SHELL (or /bin/sh) on the sysop's terminal,
// with the terminal handed over while it runs.
#include "platform/environment.h"
#include "platform/sysop_terminal.h"

namespace alms {

void runSysopShell(SysopTerminal& terminal, const Environment& env);

}  // namespace alms
