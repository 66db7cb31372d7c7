#pragma once
// Standard input, output and error as the door was started with them.
#include <vector>

namespace alms {

struct StandardDescriptors {
  bool input = true, output = true, error = true;  // open at start
};

// Notes which of descriptors 0-2 are open and puts /dev/null on each closed
// one, so that no descriptor the door opens later (its signal pipe, the
// sysop's terminal, a file) takes a standard number and is then taken for
// the caller's line. Call first thing in main.
StandardDescriptors holdStandardDescriptors();

// The descriptors above 2 that the door was started with (read from
// /proc/self/fd): a BBS hands the caller's line over as one of them.
std::vector<int> inheritedDescriptors();

}  // namespace alms
