/*
 * Describes CHAIN.TXT as a LineLayout of up to 29 blank-trimmed lines, read only: the listed lines
 * fill CallerSession fields directly or through small hooks. readChainTxt then marks the display
 * local and sets node 1.
 */
#include "dropfile/chain_txt.h"

#include "common/basic_text.h"
#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"

namespace alms {

namespace {

using S = CallerSession;

bool contains(const std::string& line, const char* part) {
  return line.find(part) != std::string::npos;
}

// Whole minutes of a count of seconds, the remainder dropped.
int16_t minutesOfSeconds(const std::string& line) {
  // The division comes before narrowing to int16_t: 3599 seconds gives 59 minutes.
  const int32_t minutes = readInt32(line) / 60;
  return toInt16(minutes);
}

// Lines not listed are not used.
const LineLayout kLayout{
    .maxLines = 29,
    .trim = LineTrim::blanksBothEnds,
    .kept = &KeptValues::lines,
    .rows = {
        {.line = 3, .take = Take::text, .field = &S::userName},
        {.line = 8, .take = Take::text, .field = &S::lastDateOn},
        {.line = 11, .take = Take::number, .field = &S::securityLevel},
        {.line = 14,
         .also =
             [](S& s, const std::string& l) {
               // Any '1' in the line turns colour on, so "10" does too; nothing here turns it off.
               if (contains(l, "1")) s.colourMode = true;
             }},
        {.line = 16,
         .also = [](S& s, const std::string& l) { s.minutesLeft = minutesOfSeconds(l); }},
        {.line = 20,
         .also = [](S& s, const std::string& l) { s.baudRate = contains(l, "KB") ? "LOCAL" : l; }},
        {.line = 21, .take = Take::number, .field = &S::comPort},
        {.line = 25,
         .also = [](S& s, const std::string& l) { s.minutesUsed = minutesOfSeconds(l); }},
    }};

}  // namespace

const LineLayout& chainTxtLayout() { return kLayout; }

void readChainTxt(CallerSession& s, const DropFileContext& ctx) {
  s.dropFileType = DropFileType::chainTxt;
  readLayout(
      kLayout,
      loadDropFileLines(s.dropFilePath, place_code::chainTxt, kLayout.maxLines, kLayout.trim, ctx),
      s);
  s.localDisplay = true;
  // Set after reading, since no row carries a node number.
  s.nodeNumber = 1;
}

}  // namespace alms
