/*
 * Reads DOOR32.SYS into the session. A fixed eleven-line table maps each line to a session field,
 * or keeps it. readDoor32Sys then checks the comm type and fills in the rate, node and logon
 * values that the file does not settle itself.
 */
#include "dropfile/door32_sys.h"

#include "common/basic_text.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/logon_time.h"
#include "platform/failure.h"

namespace alms {

namespace {

using S = CallerSession;

// Emulation 0 is plain text; ANSI, AVATAR, RIP and MaxGraphics terminals
// all understand the door's ANSI.
void emulation(S& s, const std::string& line) {
  // Any emulation of 1 or more turns both ANSI and colour on. Zero and negative values turn both
  // off.
  const int16_t value = readInt16(line);
  s.ansiMode = value >= 1;
  s.colourMode = s.ansiMode;
}

const LineLayout kLayout{.maxLines = 11,
                         .trim = LineTrim::blanksBothEnds,
                         .kept = &KeptValues::lines,
                         .rows = {
                             {.line = 1, .take = Take::number, .field = &S::commType},
                             {.line = 2, .take = Take::number, .field = &S::lineHandle},
                             {.line = 3, .take = Take::text, .field = &S::baudRate},
                             {.line = 4, .take = Take::kept},  // the BBS software's name
                             {.line = 5, .take = Take::number, .field = &S::userRecord},
                             {.line = 6, .take = Take::text, .field = &S::userName},
                             {.line = 7, .take = Take::text, .field = &S::alias},
                             {.line = 8, .take = Take::number, .field = &S::securityLevel},
                             {.line = 9, .take = Take::number, .field = &S::minutesLeft},
                             {.line = 10, .also = emulation},
                             {.line = 11, .take = Take::number, .field = &S::nodeNumber},
                         }};

}  // namespace

const LineLayout& door32SysLayout() { return kLayout; }

void readDoor32Sys(CallerSession& s, const DropFileContext& ctx) {
  s.dropFileType = DropFileType::door32Sys;
  readLayout(
      kLayout,
      loadDropFileLines(s.dropFilePath, place_code::door32Sys, kLayout.maxLines, kLayout.trim, ctx),
      s);
  // This check runs before any defaulting, so a comm type of 3 stops the door with
  // deviceUnavailable.
  if (s.commType < comm_type::local || s.commType > comm_type::telnet) {
    throw Failure(error::deviceUnavailable, place_code::door32Sys,
                  "DOOR32.SYS comm type " + std::to_string(s.commType) + " is not 0, 1 or 2");
  }
  if (s.commType == comm_type::local) {
    s.baudRate = "LOCAL";
  } else {
    // The line is the handle, not a COM port; the port number only marks
    // the session as remote.
    s.comPort = 1;
    // A remote line with a blank rate line is treated as 38400.
    if (s.baudRate.empty()) s.baudRate = "38400";
  }
  // This runs after the LOCAL and 38400 defaults so that the locked rate matches the final rate.
  s.lockedRate = s.baudRate;
  s.localDisplay = true;
  s.timesOn = 1;
  // The file carries no logon time, so the logon is taken from the clock now.
  setLogonNow(s, ctx.clock);
  // A node line of 0, a negative node or a missing node line becomes node 1.
  if (s.nodeNumber < 1) s.nodeNumber = 1;
}

}  // namespace alms
