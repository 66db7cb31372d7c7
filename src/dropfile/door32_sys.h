#pragma once
// DOOR32.SYS (type 11): eleven lines that today's BBSes write for a door,
// naming the caller's line by the descriptor they leave open. Read only:
// BBSes take nothing back from it.
#include "dropfile/line_layout.h"

namespace alms {

namespace comm_type {
inline constexpr int16_t local = 0, serial = 1, telnet = 2;
}

const LineLayout& door32SysLayout();

}  // namespace alms
