#include "frame/door_line_opener.h"

#include "dropfile/door32_sys.h"
#include "frame/startup.h"
#include "platform/failure.h"
#include "platform/utf8_line.h"

namespace alms {

namespace {

// DOOR32.SYS names the caller's line by a descriptor the BBS left open.
std::unique_ptr<CallerLine> openHandedLine(const CallerSession& session) {
  const auto kind = session.commType == comm_type::telnet ? LineAddress::Kind::telnet
                                                          : LineAddress::Kind::descriptor;
  return openInheritedLine(LineAddress{kind, {}, session.lineHandle});
}

}  // namespace

SerialService::Opener makeDoorLineOpener(const Environment& env, const CallerSession& session,
                                         bool utf8Caller) {
  SerialService::Opener open = [&env, &session](
                                   int port, bool callerOnStdio,
                                   const LineSettings& settings) -> std::unique_ptr<CallerLine> {
    if (callerOnStdio) {
      // Start-up checked both descriptors; one closed since is no caller.
      std::unique_ptr<CallerLine> line = openStdioLine();
      if (!line)
        throw Failure(error::deviceUnavailable, kStandardLineLocation, "FD: standard line closed");
      return line;
    }
    if (session.dropFileType == DropFileType::door32Sys && session.commType != comm_type::local) {
      return openHandedLine(session);
    }
    // Port 0 is no port at all: the service stays disabled.
    if (port < 1) return nullptr;
    try {
      return openComLine(port, settings, env);
    } catch (const Failure& f) {
      // A bad ALMS_COMn or a device that will not open is logged as the line's.
      if (f.location() != 0) throw;
      throw Failure(f.errorNumber(), kCallerLineLocation, f.detail());
    }
  };
  if (!utf8Caller) return open;
  return [open](int port, bool callerOnStdio, const LineSettings& settings) {
    return speakUtf8(open(port, callerOnStdio, settings));
  };
}

}  // namespace alms
