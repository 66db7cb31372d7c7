#pragma once
// The thank-you letter printed for a donor right after the pledge is stored:
// a head written by the door, the body from the sysop's template, a form feed.
#include <cstddef>
#include <string>
#include <string_view>

#include "donorfile/donor_record.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/wait_watch.h"

namespace alms {

// Templates in the current directory: the check body and the card body.
inline constexpr std::string_view kCheckLetterTemplate = "ALMSG.LET";
inline constexpr std::string_view kCardLetterTemplate = "CREDIT.LET";
// Printer lines are this wide; a longer line continues on the next one.
inline constexpr std::size_t kPrinterColumns = 80;

// The template that the record's payment selects.
std::string_view letterTemplateName(const DonorRecord& record);

// The bytes of one letter: 7 empty lines, the head (check or card wording by
// the card number), the template's lines as they are, a form feed; every
// printer line ends in CR LF and is at most 80 bytes.
std::string thankYouLetter(const DonorRecord& record, std::string_view cardName,
                           std::string_view bbsName, std::string_view date,
                           std::string_view templateBytes);

// Reads the template (missing: Failure 53), dates the letter by the clock and
// sends one copy to the printer port; printer failures propagate. The watch
// runs while the printer keeps the letter waiting (see printBytes).
void printThankYouLetter(const DonorRecord& record, std::string_view cardName,
                         std::string_view bbsName, std::string_view printerPortName,
                         const Clock& clock, const Environment& env, WaitWatch* watch = nullptr);

}  // namespace alms
