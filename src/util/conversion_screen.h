#pragma once
// What the converter shows when it is done: the record count, or why
// nothing was converted, above "Press any key to continue".
#include <string_view>

#include "platform/text_screen.h"
#include "util/converter.h"

namespace alms {

void drawConversionResult(TextScreen& screen, const Conversion& conversion);
// A failure of the disk or the file system, in one line.
void drawConversionFailure(TextScreen& screen, std::string_view message);

}  // namespace alms
