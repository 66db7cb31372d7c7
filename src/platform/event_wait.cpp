#include "platform/event_wait.h"

#include "platform/caller_line.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/failure.h"

namespace alms {

// A signal (SIGHUP on a lost line) ends the wait early on purpose: the
// caller's next pass notices it.
void PollWait::wait(int lineFd, int keyboardFd, int64_t timeoutMs) {
  pollFor(lineFd, POLLIN, keyboardFd, timeoutMs);
}

void PollWait::waitToWrite(int writeFd, int keyboardFd, int64_t timeoutMs) {
  pollFor(writeFd, POLLOUT, keyboardFd, timeoutMs);
}

void PollWait::pollFor(int lineFd, short lineEvents, int keyboardFd, int64_t timeoutMs) {
  pollfd fds[3];
  nfds_t count = 0;
  const int wakeFd = hangupWakeFd();
  for (int fd : {lineFd, keyboardFd, wakeFd}) {
    if (fd < 0) continue;
    fds[count].fd = fd;
    fds[count].events = fd == lineFd ? lineEvents : static_cast<short>(POLLIN);
    fds[count].revents = 0;
    ++count;
  }
  int timeout = timeoutMs <= 0 ? 0 : (timeoutMs > INT_MAX ? INT_MAX : static_cast<int>(timeoutMs));
  if (poll(fds, count, timeout) < 0 && errno != EINTR) throwErrno(0, "poll");
  // The signal's flag stays set; its wake-up byte is taken so that later
  // waits (say, the goodbye's) sleep again.
  char drain[16];
  while (wakeFd >= 0 && ::read(wakeFd, drain, sizeof drain) > 0) {
  }
}

}  // namespace alms
