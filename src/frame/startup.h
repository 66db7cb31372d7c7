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

// Opens the caller's port as start-up does (8N1, the line's own speed, both
// handshakes). False when a FOSSIL was asked for and no driver answered.
bool openCallerPort(DoorFramework& fw);
// The "Fossil driver not initialized!" screen, then the orderly end.
[[noreturn]] void endForMissingFossil(DoorFramework& fw);

}  // namespace alms
