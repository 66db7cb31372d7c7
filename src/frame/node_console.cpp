/*
 * Publishes this node's sysop console as a ConsoleServer on a socket path built from the node
 * number and a directory that consoleDirectory derives from the configuration file's location. A
 * Failure thrown while setting it up is caught and written to the error log as a dated line, and
 * the session carries on.
 */
#include "frame/node_console.h"

#include <memory>

#include "frame/framework.h"
#include "platform/console_server.h"
#include "platform/console_socket.h"
#include "platform/dos_path.h"
#include "platform/error_log.h"
#include "platform/failure.h"

namespace alms {

namespace {

// The configuration file's directory; the current one without a file.
std::string configDirectory(const DoorFramework& fw) {
  if (fw.commandLine.configPath.empty()) return ".";
  const std::string path = resolveDosPath(fw.commandLine.configPath, fw.env);
  // A path such as "/bbs/door.cfg" gives "/bbs", "/door.cfg" gives "/" through the slash at index
  // 0, and a bare file name gives ".".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void publishNodeConsole(DoorFramework& fw) {
  const std::string dir = consoleDirectory(fw.env, configDirectory(fw));
  try {
    fw.local.publish(
        std::make_unique<ConsoleServer>(consoleSocketPath(dir, fw.session.nodeNumber)));
  } catch (const Failure& f) {
    appendLogLine(fw.env, unpublishedConsoleLine(f.detail(), fw.clock.now()));
  }
}

std::string unpublishedConsoleLine(const std::string& reason, const LocalTime& when) {
  return "Lintel: SYSOP CONSOLE NOT PUBLISHED: " + reason + " ON " + dateText(when) + " AT " +
         timeText(when) + "\r\n";
}

}  // namespace alms
