#pragma once
// Door start-up: configuration lines 1-4, drop file, port.
#include "frame/command_line.h"
#include "platform/standard_descriptors.h"

namespace alms {

struct DoorFramework;

// Location codes of start-up's failures in the error log: the configuration
// file (lines 1-4), the caller's line.
inline constexpr int kConfigLocation = 1;
inline constexpr int kCallerLineLocation = 10;

// Where the log line says the caller's standard line was found closed.
inline constexpr int kStandardLineLocation = 5;

// "FD" puts the caller on standard input and output: a door started with
// either of them closed has no caller, and fails at once with Failure(68).
void checkStandardLine(const CommandLine& commandLine, const StandardDescriptors& started);

// Fills the session, leaves the configuration file open in fw.configFile
// (except in a local session) and opens the port for a remote caller.
void startSession(DoorFramework& fw);

// Opens the caller's port as start-up does (8N1, the line's own speed, both
// handshakes).
void openCallerPort(DoorFramework& fw);

}  // namespace alms
