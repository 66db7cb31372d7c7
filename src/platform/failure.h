#pragma once
// Run-time failures carry the error number of the error table and the
// location code of the failing step; one trap per program reports them.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace alms {

namespace error {
inline constexpr int overflow = 6;
inline constexpr int deviceTimeout = 24;
inline constexpr int badFileNumber = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int deviceIo = 57;
inline constexpr int fileAlreadyExists = 58;
inline constexpr int diskFull = 61;
inline constexpr int inputPastEnd = 62;
inline constexpr int badRecordNumber = 63;
inline constexpr int badFileName = 64;
inline constexpr int deviceUnavailable = 68;
inline constexpr int permissionDenied = 70;
inline constexpr int pathFileAccess = 75;
inline constexpr int pathNotFound = 76;
inline constexpr int printerNotReady = 57;  // shown as "Device I/O Error"
}  // namespace error

class Failure : public std::exception {
 public:
  // Defined here so that common/, below the platform library, can throw it.
  Failure(int errorNumber, int location = 0, std::string detail = {})
      : errorNumber_(errorNumber),
        location_(location),
        detail_(std::move(detail)),
        what_("error " + std::to_string(errorNumber) + " at location " + std::to_string(location) +
              (detail_.empty() ? "" : ": " + detail_)) {}
  int errorNumber() const { return errorNumber_; }
  int location() const { return location_; }
  const std::string& detail() const { return detail_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int errorNumber_;
  int location_;
  std::string detail_;
  std::string what_;
};

// The error number that an errno value stands for.
int errorNumberFromErrno(int errnoValue);
// Throws Failure with the number for errno (as it is now) and the location.
[[noreturn]] void throwErrno(int location, const std::string& detail = {});

// Writes a line of text to standard error as it stands (a line end added
// when it has none): the last place a failure can be told.
void writeStandardError(std::string_view line);

// Thrown by the operations that end the program ("never return") once their
// work is done, so that destructors restore the terminal and release the line.
struct ProgramExit {
  int exitCode = 0;
};

}  // namespace alms
