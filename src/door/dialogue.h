#pragma once
// The door's main flow: start-up, the pledge pages, the record, the letters
// and the session end.
#include <string>
#include <string_view>

#include "donorfile/donor_record.h"
#include "door/door_options.h"

namespace alms {

struct DoorFramework;

// Runs the whole door; ends by throwing ProgramExit from the session end.
[[noreturn]] void runDonationDoor(DoorFramework& fw);

// One to three digits 0-9.
bool isValidAmount(std::string_view amount);
// The answer as it is stored: upper case (a-z only), and a double quote,
// which the donor file cannot carry, turned into an apostrophe.
std::string storedAnswer(std::string_view typed);

}  // namespace alms
