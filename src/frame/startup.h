#pragma once
// Door start-up: command line, configuration lines 1-4, drop file, port.
#include <string>
#include <vector>

#include "frame/frame_state.h"

namespace alms {

struct DoorFramework;

// Reads the command line words (argv after the program name, joined by blanks).
CommandLine parseCommandLine(const std::string& line, const std::string& irqVariable,
                             int16_t& irq, int16_t& useFossil);
// Fills the session, leaves the configuration file open in fw.configFile
// (except in a local session) and opens the port for a remote caller.
void startSession(DoorFramework& fw);

}  // namespace alms
