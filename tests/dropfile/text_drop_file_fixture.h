/*
 * Gives the text drop file tests their shared tools: loading fixture files, editing CR LF text
 * line by line, and printing a CallerSession as name=value lines through a table of member
 * pointers. The TextDropFiles fixture points the environment's ALMS_DRIVE_C at a scratch
 * directory. The DropFileContext built from that environment and the fake clock is what the
 * readers and writers are given. A test puts files on drive C: under disk names, sets
 * s.dropFilePath to a DOS path, reads, and compares describe(s) with a .fields fixture.
 */
#pragma once
// Text drop files in a scratch drive C:, a fixed clock, and the session
// record written out field by field so a test compares it as one text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dropfile/caller_session.h"
#include "dropfile/drop_file_context.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "support/scratch_files.h"

namespace alms::text_test {

// The directory comes from ALMS_TEST_DATA when it is set, otherwise from this header's own source
// folder via __FILE__.
inline std::string fixture(const std::string& name) {
  const char* root = std::getenv("ALMS_TEST_DATA");
  const std::filesystem::path dir = root ? std::filesystem::path(root) / "dropfile"
                                         : std::filesystem::path(__FILE__).parent_path();
  // Binary mode keeps CR, LF and Ctrl-Z bytes exactly as stored, which the line-end cases depend
  // on.
  std::ifstream in(dir / "fixtures" / "text" / name, std::ios::binary);
  // A missing fixture throws so the test fails outright instead of comparing against an empty
  // text.
  if (!in) throw std::runtime_error("missing fixture " + name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// CR LF text of the given lines.
inline std::string crlfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// A CR LF fixture with its line n (from 1) replaced; lines past the end are added.
inline std::string withLine(const std::string& crlfText, int n, const std::string& text) {
  std::vector<std::string> lines;
  // Each CR LF ends one line, so a text ending in CR LF gives no extra empty line at the end.
  for (std::size_t pos = 0; pos < crlfText.size();) {
    const auto end = crlfText.find("\r\n", pos);
    lines.push_back(crlfText.substr(pos, end - pos));
    pos = end + 2;
  }
  if (lines.size() < static_cast<std::size_t>(n)) lines.resize(static_cast<std::size_t>(n));
  // n counts from 1, so line n sits at index n - 1.
  lines[static_cast<std::size_t>(n - 1)] = text;
  return crlfLines(lines);
}

// The first n lines of a CR LF text.
inline std::string firstLines(const std::string& crlfText, int n) {
  std::size_t pos = 0;
  // Skips past n CR LF pairs: n = 2 on "a\r\nb\r\nc\r\n" stops at 6 and gives "a\r\nb\r\n"; with
  // fewer lines find returns npos and the whole text comes back, and n = 0 gives an empty text.
  for (int i = 0; i < n && pos != std::string::npos; ++i) {
    pos = crlfText.find("\r\n", pos);
    if (pos != std::string::npos) pos += 2;
  }
  return pos == std::string::npos ? crlfText : crlfText.substr(0, pos);
}

using S = CallerSession;
using FieldRef =
    std::variant<std::string S::*, int16_t S::*, int32_t S::*, bool S::*, DropFileType S::*>;

// Every field of the record, in its declaration order.
inline const std::vector<std::pair<const char*, FieldRef>>& sessionFields() {
  // Built once, on the first call; the member pointer's type selects the variant alternative,
  // which decides how describe prints the field, while the kept lines are printed apart from this
  // table.
  static const std::vector<std::pair<const char*, FieldRef>> fields = {
      {"userName", &S::userName},
      {"firstName", &S::firstName},
      {"lastName", &S::lastName},
      {"alias", &S::alias},
      {"password", &S::password},
      {"city", &S::city},
      {"homePhone", &S::homePhone},
      {"dataPhone", &S::dataPhone},
      {"birthDate", &S::birthDate},
      {"userRecord", &S::userRecord},
      {"securityLevel", &S::securityLevel},
      {"timesOn", &S::timesOn},
      {"lastDateOn", &S::lastDateOn},
      {"expertMode", &S::expertMode},
      {"defaultProtocol", &S::defaultProtocol},
      {"pageLength", &S::pageLength},
      {"expirationDate", &S::expirationDate},
      {"lastNewFilesScan", &S::lastNewFilesScan},
      {"userComment", &S::userComment},
      {"uploads", &S::uploads},
      {"downloads", &S::downloads},
      {"uploadKb", &S::uploadKb},
      {"downloadKb", &S::downloadKb},
      {"dailyDownloadKb", &S::dailyDownloadKb},
      {"dailyDownloadLimitKb", &S::dailyDownloadLimitKb},
      {"filesToday", &S::filesToday},
      {"downloadLimitBytes", &S::downloadLimitBytes},
      {"minutesLeft", &S::minutesLeft},
      {"minutesLeftNow", &S::minutesLeftNow},
      {"minutesUsed", &S::minutesUsed},
      {"timePenalty", &S::timePenalty},
      {"logonTime", &S::logonTime},
      {"logonMinute", &S::logonMinute},
      {"timeAllowed", &S::timeAllowed},
      {"colourMode", &S::colourMode},
      {"ansiMode", &S::ansiMode},
      {"graphicsText", &S::graphicsText},
      {"localDisplay", &S::localDisplay},
      {"localOnly", &S::localOnly},
      {"printerOn", &S::printerOn},
      {"pageBell", &S::pageBell},
      {"callerAlarm", &S::callerAlarm},
      {"errorCorrected", &S::errorCorrected},
      {"exitMark", &S::exitMark},
      {"baudRate", &S::baudRate},
      {"lockedRate", &S::lockedRate},
      {"comPortText", &S::comPortText},
      {"comPort", &S::comPort},
      {"nodeNumber", &S::nodeNumber},
      {"commType", &S::commType},
      {"lineHandle", &S::lineHandle},
      {"dropFileType", &S::dropFileType},
      {"dropFilePath", &S::dropFilePath},
      {"bbsName", &S::bbsName},
      {"sysopFirstName", &S::sysopFirstName},
      {"sysopLastName", &S::sysopLastName},
      {"sysopName", &S::sysopName},
      {"usersFilePath", &S::usersFilePath},
      {"minutesToday", &S::minutesToday},
      {"messagesLeft", &S::messagesLeft},
  };
  return fields;
}

// One `name=value` line per field that is not empty or 0 (texts quoted, so
// blanks show), then the kept lines.
inline std::string describe(const CallerSession& s) {
  std::string out;
  for (const auto& [name, ref] : sessionFields()) {
    // get_if returns the pointer only for the matching alternative, and s.**t applies the stored
    // member pointer to s.
    if (auto* t = std::get_if<std::string S::*>(&ref)) {
      // Skipping empty texts, zeros, false and DropFileType::none means a .fields fixture lists
      // only what a reader actually set.
      if (!(s.**t).empty()) out += std::string(name) + "=\"" + s.**t + "\"\n";
    } else if (auto* n16 = std::get_if<int16_t S::*>(&ref)) {
      if (s.**n16 != 0) out += std::string(name) + "=" + std::to_string(s.**n16) + "\n";
    } else if (auto* n32 = std::get_if<int32_t S::*>(&ref)) {
      if (s.**n32 != 0) out += std::string(name) + "=" + std::to_string(s.**n32) + "\n";
    } else if (auto* on = std::get_if<bool S::*>(&ref)) {
      if (s.**on) out += std::string(name) + "=on\n";
    } else if (auto* type = std::get_if<DropFileType S::*>(&ref)) {
      // The drop file type is printed as its underlying integer.
      if (s.**type != DropFileType::none)
        out += std::string(name) + "=" + std::to_string(static_cast<int>(s.**type)) + "\n";
    }
  }
  // Kept lines are printed in the container's own iteration order, each with its key n.
  for (const auto& [n, v] : s.kept.lines)
    out += "kept.lines[" + std::to_string(n) + "]=\"" + v + "\"\n";
  for (const auto& [n, v] : s.kept.userInfoLines)
    out += "kept.userInfoLines[" + std::to_string(n) + "]=\"" + v + "\"\n";
  return out;
}

// Drive C: is a scratch directory; the clock stands at 10 Dec 1994 09:15:02.
class TextDropFiles : public ::testing::Test {
 protected:
  TextDropFiles() { env.set("ALMS_DRIVE_C", dir.path()); }

  // Puts a file on drive C: under the name a BBS on Linux chose.
  void put(const std::string& diskName, const std::string& bytes) { dir.write(diskName, bytes); }
  // Reads a file back by its disk name, e.g. to compare what a writer produced.
  std::string get(const std::string& diskName) const { return dir.read(diskName); }

  test::ScratchDir dir;
  Environment env;
  FakeClock clock;
  // Declared after env and clock, so both are constructed before the context is built from them.
  DropFileContext ctx{env, clock};
  // Starts default-constructed; tests set dropFilePath before reading.
  CallerSession s;
};

}  // namespace alms::text_test
