#include "frame/door_line_opener.h"

namespace alms {

SerialService::Opener makeDoorLineOpener(const Environment& env) {
  return [&env](int port, bool fossil, const LineSettings& settings) -> std::unique_ptr<CallerLine> {
    if (fossil) return openStdioLine();
    // Port 0 is no port at all: the service stays disabled.
    if (port < 1) return nullptr;
    return openComLine(port, settings, env);
  };
}

}  // namespace alms
