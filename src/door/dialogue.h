#pragma once
// The door's main flow: start-up, the pledge pages, the record, the letters
// and the session end.
#include <string>
#include <string_view>

#include "donorfile/donor_record.h"
#include "door/door_options.h"
#include "platform/clock.h"

namespace alms {

struct DoorFramework;

// Runs the whole door; ends by throwing ProgramExit from the session end.
[[noreturn]] void runDonationDoor(DoorFramework& fw);

// One to three digits 0-9.
bool isValidAmount(std::string_view amount);
// A valid amount that is more than nothing: "0", "00" and "000" pledge
// nothing, and no record or letter is made for them.
bool isPledgeOfMoney(std::string_view amount);
// The error log's line for a pledge the door could not store: the donor's
// name and amount (never a card number), so the sysop can enter it.
std::string unstoredPledgeLine(const DonorRecord& pledge, const LocalTime& when);
// The answer as it is stored: upper case (a-z only), and a double quote,
// which the donor file cannot carry, turned into an apostrophe.
std::string storedAnswer(std::string_view typed);

}  // namespace alms
