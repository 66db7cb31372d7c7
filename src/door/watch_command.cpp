/*
 * Handles "--watch [node]". The node word must be up to five digits with a value of at most 65535.
 * The console directory comes from the environment, else the current directory. Without a node the
 * running nodes are listed; with one, this terminal attaches to that node's console socket until
 * it detaches or the session ends. A Failure while listing or watching becomes one standard-error
 * line and exit code 1.
 */
#include "door/watch_command.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/caller_line.h"
#include "platform/console_socket.h"
#include "platform/console_watcher.h"
#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/terminal_view.h"

namespace alms {

namespace {

constexpr int kMaxNode = 65535;

std::optional<int> nodeNumber(std::string_view text) {
  // More than five characters is refused before any digit is summed, so the value stays at or
  // below 99999 and fits an int; "70000" passes here and fails the range check below.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int node = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    node = node * 10 + (c - '0');
  }
  if (node > kMaxNode) return std::nullopt;
  return node;
}

int listNodes(const std::string& dir) {
  const std::vector<int> nodes = runningNodes(dir);
  if (nodes.empty()) std::printf("No running nodes in %s\n", dir.c_str());
  for (int node : nodes) std::printf("node %d  %s\n", node, consoleSocketPath(dir, node).c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int watchNode(const std::string& dir, int node) {
  const std::string path = consoleSocketPath(dir, node);
  std::string ending;
  {
    const int socket = connectConsole(path);
    const std::unique_ptr<SysopTerminal> terminal = openSysopTerminal(CallerEndpoints{});
    // Without a keyboard descriptor the watch cannot run, so the socket already connected is
    // closed before the failure leaves.
    if (terminal->keyboardFd() < 0) {
      ::close(socket);
      throw Failure(error::deviceUnavailable, 0,
                    "--watch needs a terminal (a controlling terminal and TERM set)");
    }
    installHangupHandler();
    const WatchEnd end = watchConsole(socket, *terminal);
    ending = end == WatchEnd::detached
                 ? "detached from node " + std::to_string(node) + "; its session goes on"
                 : "node " + std::to_string(node) + "'s session has ended";
  }
  // The terminal is restored by now, so the line stays on it.
  std::printf("almsdoor: %s\n", ending.c_str());
  return 0;
}

// A failure is one line on standard error and exit code 1.
template <typename Run>
int runReporting(const std::string& what, Run run) {
  try {
    return run();
  } catch (const Failure& f) {
    // what is empty when listing, so only the failure's detail follows "almsdoor: ".
    writeStandardError("almsdoor: " + what + f.detail());
    return 1;
  }
}

}  // namespace

std::optional<int> watchRequested(int argc, const char* const* argv) {
  if (argc < 2 || std::string_view(argv[1]) != "--watch") return std::nullopt;
  // argc above 3 means more than one word after --watch.
  if (argc > 3) {
    writeStandardError("almsdoor: --watch takes one node number at most");
    return 1;
  }
  const std::string dir = consoleDirectory(Environment::fromProcess(), ".");
  if (argc == 2) return runReporting(std::string(), [&] { return listNodes(dir); });
  const std::optional<int> node = nodeNumber(argv[2]);
  if (!node) {
    writeStandardError("almsdoor: --watch: not a node number: " + std::string(argv[2]));
    return 1;
  }
  const int number = *node;
  return runReporting("cannot watch node " + std::to_string(number) + ": ",
                      [&] { return watchNode(dir, number); });
}

}  // namespace alms
