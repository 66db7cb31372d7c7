/*
 * Maps error numbers to the error table's messages, builds the log line for a failure, and appends
 * lines to LINTEL.ERR, found through the DOS path rules. Appending passes a deadline watch for the
 * file's lock; a Failure from resolving or appending sends the line to standard error instead.
 */
#include "platform/error_log.h"

#include <array>
#include <string_view>

#include "platform/dos_path.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/wait_watch.h"

namespace alms {
namespace {

struct ErrorEntry {
  int number;
  std::string_view message;
};
// Only the numbers a failure here can carry: errno's translations, the
// range checks, the data readers' and the trap's own.
constexpr std::array<ErrorEntry, 16> kErrorMessages = {{
    {5, "Illegal Function Call"},
    {6, "Overflow"},
    {7, "Out of Memory"},
    {24, "Device Timeout"},
    {52, "Bad File Number"},
    {53, "File not found"},
    {57, "Device I/O Error"},
    {58, "File Already Exists"},
    {61, "Disk Full"},
    {62, "Input Past End"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

// Another program holding the log's lock this long is not waited for.
constexpr int64_t kLogLockWaitMs = 5000;

}  // namespace

std::string errorMessage(int errorNumber) {
  // A linear search of the sixteen entries; a number not listed falls through to "Undefined
  // error".
  for (const auto& entry : kErrorMessages)
    if (entry.number == errorNumber) return std::string(entry.message);
  return "Undefined error";
}

std::string errorLogLine(int errorNumber, int location, const LocalTime& when) {
  // No space is added after "Line"; any spacing comes from numberText.
  return "Lintel: ERROR # " + numberText(errorNumber) + " in Line" + numberText(location) + " ON " +
         dateText(when) + " AT " + timeText(when) + "\r\n";
}

void appendLogLine(const Environment& env, std::string_view line) {
  try {
    DeadlineWatch lockWait(kLogLockWaitMs, 0);
    // A new log file is created with mode 0644.
    appendToFile(resolveDosPath("LINTEL.ERR", env), line, 0644, 0, &lockWait);
  } catch (const Failure&) {
    writeStandardError(line);
  }
}

void appendErrorLog(const Environment& env, const Clock& clock, int errorNumber, int location) {
  // The clock is read once, so the date and time in the line come from the same moment.
  appendLogLine(env, errorLogLine(errorNumber, location, clock.now()));
}

}  // namespace alms
