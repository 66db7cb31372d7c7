#pragma once
// A serial device as the caller's line: raw, with the character size, parity,
// speed and handshake the door asks for.
#include <termios.h>

#include <memory>
#include <string>

#include "platform/caller_line.h"

namespace alms {

// The device's modes with the settings applied: data bits 5 to 8, parity 0
// none, 1 odd, 2 even; baud 0 keeps the speed; handshake 1 XON/XOFF,
// 2 RTS/CTS, 3 both. Throws Failure (device unavailable) for what the
// device cannot do.
termios serialModes(const termios& found, const LineSettings& settings);

// Opens the device (a missing one throws Failure "file not found").
std::unique_ptr<CallerLine> openSerialLine(const std::string& path, const LineSettings& settings);

}  // namespace alms
