#pragma once
// Standard input, output and error as the door was started with them.
namespace alms {

struct StandardDescriptors {
  bool input = true, output = true, error = true;  // open at start
};

// Notes which of descriptors 0-2 are open and puts /dev/null on each closed
// one, so that no descriptor the door opens later (its signal pipe, the
// sysop's terminal, a file) takes a standard number and is then taken for
// the caller's line. Call first thing in main.
StandardDescriptors holdStandardDescriptors();

}  // namespace alms
