#pragma once
// Waiting for one of the sysop's keys without spinning: the wait sleeps in
// poll() on the keyboard until a key or the time limit.
#include <cstdint>
#include <optional>

#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/local_console.h"

namespace alms {

inline constexpr int64_t kNoTimeLimit = -1;

// Shows the screen, then returns the next key, or nothing once timeoutMs
// (kNoTimeLimit: none) has passed. Without a keyboard no key can come, so
// it returns at once with whatever key is already waiting.
std::optional<uint16_t> waitForKey(LocalConsole& console, EventWait& waiter, const Clock& clock,
                                   int64_t timeoutMs);
// Throws away every key already typed.
void discardKeys(LocalConsole& console);

}  // namespace alms
