#pragma once
// The bytes of a text drop file as numbered lines, and back. BBSes on Linux
// write these files with CR LF, with LF alone, or with both mixed.
#include <string>
#include <string_view>
#include <vector>

#include "dropfile/drop_file_context.h"

namespace alms {

enum class LineTrim { blanksBothEnds, none };

// Lines 1..maxLines at indexes 1..maxLines (index 0 unused); lines past the
// end of the data are empty. A line ends at LF; CRs are line-end bytes and
// never part of a value; a Ctrl-Z ends the data.
std::vector<std::string> splitDropFileLines(std::string_view bytes, int maxLines, LineTrim trim);

// Resolves the DOS name, aborts with placeCode when the file is missing,
// then reads and splits it.
std::vector<std::string> loadDropFileLines(const std::string& dosPath, int placeCode, int maxLines,
                                           LineTrim trim, const DropFileContext& ctx);

// Replaces the file found under the DOS name whole (a temporary file beside
// it, renamed over it), keeping its mode.
void storeDropFile(const std::string& dosPath, std::string_view bytes, const DropFileContext& ctx);

}  // namespace alms
