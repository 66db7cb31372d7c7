#pragma once
// The one record about the caller, the line and the clock for a door run.
#include <cstdint>
#include <string>

#include "dropfile/drop_file_type.h"
#include "dropfile/kept_values.h"

namespace alms {

struct CallerSession {
  // Caller identity and account
  std::string userName, firstName, lastName, alias, password, city;
  std::string homePhone, dataPhone, birthDate;
  int16_t userRecord = 0;
  int32_t securityLevel = 0;
  int16_t timesOn = 0;
  std::string lastDateOn, expertMode, defaultProtocol;
  int16_t pageLength = 0;
  std::string expirationDate, lastNewFilesScan, userComment;
  int32_t uploads = 0, downloads = 0, uploadKb = 0, downloadKb = 0;
  int32_t dailyDownloadKb = 0, dailyDownloadLimitKb = 0, filesToday = 0;
  int32_t downloadLimitBytes = 0;

  // The clock (minutes)
  int16_t minutesLeft = 0, minutesLeftNow = 0, minutesUsed = 0;
  int16_t timePenalty = 0;
  std::string logonTime;
  int16_t logonMinute = 0, timeAllowed = 0;

  // Terminal and display switches
  bool colourMode = false, ansiMode = false;
  std::string graphicsText;
  bool localDisplay = false;
  bool localOnly = false;
  bool printerOn = false, pageBell = false, callerAlarm = false;
  bool errorCorrected = false;
  std::string exitMark;

  // Line, node and port
  std::string baudRate, lockedRate, comPortText;
  int16_t comPort = 0;
  int16_t nodeNumber = 0;
  // A DOOR32.SYS caller line: 0 local, 1 serial, 2 telnet socket, on the
  // descriptor the BBS left open for the door.
  int16_t commType = 0;
  int32_t lineHandle = 0;
  DropFileType dropFileType = DropFileType::none;
  std::string dropFilePath;

  // BBS and sysop
  std::string bbsName, sysopFirstName, sysopLastName, sysopName;

  // PCBoard
  std::string usersFilePath;
  int16_t minutesToday = 0, messagesLeft = 0;

  KeptValues kept;
};

}  // namespace alms
