#include "platform/caller_line.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <charconv>
#include <csignal>

#include "platform/failure.h"
#include "platform/fd_line.h"
#include "platform/serial_line.h"
#include "platform/telnet_line.h"

namespace alms {

namespace {

// Set by the SIGHUP handler. A signal can only reach the program through a
// global, so this is the one piece of global state, kept to this file.
volatile std::sig_atomic_t hangupFlag = 0;
// The handler also writes a byte here, so a wait that was about to start in
// poll() when the signal came still wakes (the flag alone would be seen only
// at its deadline).
int wakePipe[2] = {-1, -1};

void onHangup(int) {
  hangupFlag = 1;
  if (wakePipe[1] >= 0) {
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], "h", 1);
    errno = saved;
  }
}

struct Prefix {
  std::string_view text;
  LineAddress::Kind kind;
};

constexpr Prefix kPrefixes[] = {
    {"fd:", LineAddress::Kind::descriptor},
    {"telnet:", LineAddress::Kind::telnet},
};

constexpr int kDefaultPorts = 4;  // COM1 to COM4 have a default device

[[noreturn]] void unavailable(const std::string& what) {
  throw Failure(error::deviceUnavailable, 0, what);
}

int descriptorNumber(std::string_view digits, const std::string& value) {
  int fd = -1;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || fd < 0) {
    unavailable("bad line " + value);
  }
  return fd;
}

// The BBS's descriptor, kept from the programs the door starts (the sysop's
// shell, a print command): one left running would hold the caller's line.
// The flag is this process's own; the BBS's descriptor is unchanged.
void adopt(int fd, const std::string& value) {
  const int flags = fcntl(fd, F_GETFD);
  if (flags == -1) unavailable("descriptor not open: " + value);
  fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

}  // namespace

LineAddress comLineAddress(int port, const Environment& env) {
  const std::string name = "ALMS_COM" + std::to_string(port);
  const std::string value = env.get(name);
  if (value.empty()) {
    if (port < 1 || port > kDefaultPorts) unavailable("no device for COM" + std::to_string(port));
    return LineAddress{LineAddress::Kind::device, "/dev/ttyS" + std::to_string(port - 1), -1};
  }
  for (const auto& p : kPrefixes) {
    if (value.starts_with(p.text)) {
      return LineAddress{
          p.kind, {}, descriptorNumber(std::string_view(value).substr(p.text.size()), value)};
    }
  }
  return LineAddress{LineAddress::Kind::device, value, -1};
}

std::unique_ptr<CallerLine> openComLine(int port, const LineSettings& settings,
                                        const Environment& env) {
  if (port == 0) return nullptr;  // port 0: the door runs without a line
  if (port < 0) unavailable("COM" + std::to_string(port));
  const LineAddress address = comLineAddress(port, env);
  if (address.kind == LineAddress::Kind::device) return openSerialLine(address.path, settings);
  return openInheritedLine(address);
}

std::unique_ptr<CallerLine> openInheritedLine(const LineAddress& address) {
  const int fd = address.fd;
  switch (address.kind) {
    case LineAddress::Kind::descriptor:
      adopt(fd, "fd:" + std::to_string(fd));
      return std::make_unique<FdLine>(fd, fd, false);
    case LineAddress::Kind::telnet: {
      adopt(fd, "telnet:" + std::to_string(fd));
      struct stat st {};
      if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) {
        unavailable("telnet:" + std::to_string(fd) + " is not a socket");
      }
      return std::make_unique<TelnetLine>(fd, false);
    }
    case LineAddress::Kind::device:
      break;
  }
  unavailable("not an inherited line: " + address.path);
}

void installHangupHandler() {
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) throwErrno(0, "pipe");
  struct sigaction hangup {};
  hangup.sa_handler = onHangup;
  sigemptyset(&hangup.sa_mask);
  // No SA_RESTART: a poll() or write() in progress returns EINTR at once.
  hangup.sa_flags = 0;
  if (sigaction(SIGHUP, &hangup, nullptr) != 0) throwErrno(0, "SIGHUP");

  // SIGTERM (a BBS giving up on the door) and SIGINT end the session the
  // same way, so terminals are restored and the drop file written back; a
  // second one ends a door that does not stop (a local session has no line).
  struct sigaction terminate = hangup;
  terminate.sa_flags = SA_RESETHAND;
  for (int sig : {SIGTERM, SIGINT}) {
    if (sigaction(sig, &terminate, nullptr) != 0) throwErrno(0, "SIGTERM");
  }

  // A write to a closed pipe or socket fails with EPIPE instead, and one
  // past the file size limit with EFBIG, which is cut back and reported.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (sigaction(SIGPIPE, &ignore, nullptr) != 0) throwErrno(0, "SIGPIPE");
  if (sigaction(SIGXFSZ, &ignore, nullptr) != 0) throwErrno(0, "SIGXFSZ");
}

bool hangupSeen() { return hangupFlag != 0; }

int hangupWakeFd() { return wakePipe[0]; }

}  // namespace alms
