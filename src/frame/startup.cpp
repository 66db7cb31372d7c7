#include "frame/startup.h"

#include <array>
#include <string_view>

#include "common/basic_text.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "frame/framework.h"
#include "platform/dos_path.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace alms {
namespace {

// Replaced in this order, the first occurrence of each only.
constexpr std::array<std::string_view, 4> kPathPlaceholders = {"PCBDRIVE", "PCBDIR", "PCBNODE",
                                                               "WCNODEID"};

constexpr std::array<std::string_view, 3> kConfigurationError = {
    "Configuration error!  You must specify the path to one of the following:",
    "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,",
    "DORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, TRIBBS.SYS or DOOR32.SYS",
};

// Upper-casing comes before substitution, so a placeholder matches whatever its case while the
// value put in keeps its own case. For example, " %pcbdrive%\pcb\pcboard.sys " with PCBDRIVE set
// to "C:" gives C:\PCB\PCBOARD.SYS, and a second %PCBDRIVE% in the line stays as written.
std::string dropFilePathFrom(const std::string& line, const Environment& env) {
  std::string path = upperAscii(trimBlanks(line));
  for (std::string_view name : kPathPlaceholders) {
    const std::string placeholder = "%" + std::string(name) + "%";
    const size_t at = path.find(placeholder);
    if (at != std::string::npos) path.replace(at, placeholder.size(), env.get(std::string(name)));
  }
  return path;
}

// These defaults stand in for a drop file. The LOCAL rate keeps localOnly true when startSession
// recomputes it from baudRate.
void setLocalDefaults(CallerSession& s, const LocalTime& now) {
  s.userName = "SysOp";
  s.firstName = "SysOp";
  s.minutesLeft = 999;
  s.timesOn = 1;
  s.bbsName = "Local";
  s.comPort = 1;
  s.localOnly = true;
  s.nodeNumber = 1;
  s.localDisplay = true;
  s.logonTime = hourMinuteText(now);
  s.logonMinute = static_cast<int16_t>(minuteOfDay(now));
  s.lastDateOn = shortDateDigits(now);
  s.baudRate = "LOCAL";
  s.lockedRate = "LOCAL";
  s.ansiMode = true;
  s.colourMode = true;
}

// A local session takes the door's own items from the configuration file
// named first on the command line when there is one; lines 1-4 (and the
// port and node lines of a GTUSER.BBS set-up) belong to a BBS and are
// passed over.
void openLocalConfiguration(DoorFramework& fw) {
  // A missing path or file is not an error here: the session runs on its defaults with no
  // configuration open.
  if (fw.commandLine.configPath.empty()) return;
  const std::string path = resolveDosPath(fw.commandLine.configPath, fw.env);
  if (!fileExists(path)) return;
  fw.configFile.emplace(readWholeFile(path, kConfigLocation), kConfigLocation);
  ItemReader& config = *fw.configFile;
  if (config.atEnd()) return;
  const bool gtUser =
      dropFileTypeFor(dropFilePathFrom(config.readLine(), fw.env)) == DropFileType::gtUser;
  const int bbsLines = gtUser ? 6 : 4;
  for (int line = 2; line <= bbsLines && !config.atEnd(); ++line) config.readLine();
}

void readConfigurationLines(DoorFramework& fw) {
  CallerSession& s = fw.session;
  fw.configFile.emplace(
      readWholeFile(resolveDosPath(fw.commandLine.configPath, fw.env), kConfigLocation),
      kConfigLocation);
  ItemReader& config = *fw.configFile;
  s.dropFilePath = dropFilePathFrom(config.readLine(), fw.env);
  s.bbsName = trimBlanks(config.readLine());
  s.sysopFirstName = trimBlanks(config.readLine());
  s.sysopLastName = trimBlanks(config.readLine());
  s.sysopName = s.sysopFirstName + " " + s.sysopLastName;
}

// GTUSER.BBS leaves the port and node to lines 5 and 6 of the configuration.
int16_t gtUserNumber(ItemReader& config) {
  // This is called twice, for the port and then the node. A missing line, or a value of 0 or
  // below, gives 1.
  if (config.atEnd()) return 1;
  const int16_t value = readInt16(config.readLine());
  return value > 0 ? value : int16_t{1};
}

// Waits up to the given seconds; a key on the local keyboard ends it early.
void waitForLocalKey(DoorFramework& fw, int seconds) {
  // Each pass waits on the keyboard descriptor only for the time still left before the deadline.
  const int64_t deadline = fw.clock.monotonicMs() + delaySecondsMs(seconds);
  for (;;) {
    if (fw.local.readKey()) return;
    const int64_t left = deadline - fw.clock.monotonicMs();
    if (left <= 0) return;
    fw.waiter.wait(-1, fw.local.keyboardFd(), left);
  }
}

[[noreturn]] void endWithoutConfiguration(DoorFramework& fw) {
  fw.ending.noteLastWords(
      "almsdoor: No Configuration file has been specified! (almsdoor --help shows how)");
  showBigError(fw.local.screen(), "No Configuration file has been specified!");
  fw.local.refresh();
  delaySeconds(fw.clock, 3);
  throw ProgramExit{0};
}

[[noreturn]] void endForUnknownType(DoorFramework& fw) {
  fw.ending.noteLastWords(
      "almsdoor: Configuration error: line 1 of " + fw.commandLine.configPath + " names " +
      (fw.session.dropFilePath.empty() ? std::string("no file") : fw.session.dropFilePath) +
      ", which is not a drop file the door reads");
  fw.output.newLines(1);
  for (std::string_view line : kConfigurationError) fw.output.putLine(line, {.fg = 15});
  delaySeconds(fw.clock, 3);
  throw ProgramExit{0};
}

void readCallerFromDropFile(DoorFramework& fw, DropFileType type) {
  try {
    readDropFile(type, fw.session, DropFileContext{fw.env, fw.clock});
  } catch (const DropFileAbort& abort) {
    switch (abort.kind) {
      // The line noted here, with its drop file path, survives reportError's own note, because
      // noteLastWords keeps only the first.
      case DropFileAbort::Kind::missingSystemFile:
        fw.ending.noteLastWords(failureLine(error::fileNotFound, abort.placeCode,
                                            "drop file " + fw.session.dropFilePath));
        fw.output.clearScreen(0);
        fw.output.putText("Error reading System File!!", {.fg = 12}, {19, 20});
        waitForLocalKey(fw, 4);
        // reportError never returns, so this case does not fall into the next.
        fw.ending.reportError(error::fileNotFound, abort.placeCode);
      case DropFileAbort::Kind::pcboardSysUnreadable:
        fw.ending.noteLastWords("almsdoor: Error reading PCBOARD.SYS: " + fw.session.dropFilePath);
        fw.output.putText("Error reading PCBOARD.SYS", {.fg = 15});
        waitForLocalKey(fw, 4);
        throw ProgramExit{0};
      case DropFileAbort::Kind::emptyRate:
        // An empty rate ends at once, with no message and no last words.
        throw ProgramExit{0};
    }
    // Any other kind is rethrown unchanged.
    throw;
  }
}

}  // namespace

void checkStandardLine(const CommandLine& commandLine, const StandardDescriptors& started) {
  if (!commandLine.callerOnStdio) return;
  // Input is tested first, so with both descriptors closed the failure names standard input.
  if (!started.input)
    throw Failure(error::deviceUnavailable, kStandardLineLocation, "FD: standard input closed");
  if (!started.output)
    throw Failure(error::deviceUnavailable, kStandardLineLocation, "FD: standard output closed");
}

void openCallerPort(DoorFramework& fw) {
  fw.serial.openPort(fw.session.comPort, fw.commandLine.callerOnStdio, LineSettings{8, 0, 0, 3});
}

void startSession(DoorFramework& fw) {
  CallerSession& s = fw.session;
  const LocalTime now = fw.clock.now();
  // Until a drop file says otherwise, start-up's own messages show locally.
  s.localDisplay = true;

  s.timePenalty = 0;
  // The start minute and the last-key time come from the same clock reading, so the door's minutes
  // and the keyboard time-out count from one instant.
  fw.live.doorStartMinute = static_cast<int16_t>(minuteOfDay(now));
  fw.input.setLastKeyTime(secondsOfDay(now));

  if (fw.commandLine.local) {
    setLocalDefaults(s, now);
    openLocalConfiguration(fw);
  } else {
    if (fw.commandLine.configPath.empty()) endWithoutConfiguration(fw);
    readConfigurationLines(fw);
    const DropFileType type = dropFileTypeFor(s.dropFilePath);
    if (type == DropFileType::none) endForUnknownType(fw);
    if (type == DropFileType::gtUser) {
      s.comPort = gtUserNumber(*fw.configFile);
      s.nodeNumber = gtUserNumber(*fw.configFile);
    }
    readCallerFromDropFile(fw, type);
  }

  // For a userName of "SOME USER" with no first name given, firstName becomes "SOME"; a name with
  // no blank leaves it empty.
  if (s.firstName.empty()) {
    const size_t blank = s.userName.find(' ');
    if (blank != std::string::npos) s.firstName = s.userName.substr(0, blank);
  }
  // Whatever the drop file set, localOnly follows the rate alone.
  s.localOnly = s.baudRate == "LOCAL";
  // The drop file's display switch: off, the sysop's screen stays blank.
  fw.local.setShown(s.localDisplay);
  fw.output.clearScreen(0);

  if (!s.localOnly) {
    // The carrier event is armed only after the port is open; endSession and reportError disarm it
    // again.
    openCallerPort(fw);
    fw.serial.armCarrierEvent(true);
  }
}

}  // namespace alms
