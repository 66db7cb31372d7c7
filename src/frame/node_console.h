#pragma once
// The node's sysop console on its socket, for the sysop who watches a
// session the door runs headless (or anywhere else): `almsdoor --watch N`.
#include <string>

#include "platform/clock.h"

namespace alms {

struct DoorFramework;

// Publishes the local screen on the node's socket once the node number is
// known. A socket that cannot be had (another running door of the same
// node holds it, the directory takes no socket) costs the session nothing:
// the door runs on unwatched and the reason goes to the error log.
void publishNodeConsole(DoorFramework& fw);

// The log line for a console that could not be published.
std::string unpublishedConsoleLine(const std::string& reason, const LocalTime& when);

}  // namespace alms
