#include "door_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace alms::e2e {

DoorProcess::DoorProcess(const DoorRun& run, const RunConditions& conditions) {
  std::vector<std::string> envText = {"PATH=/usr/bin:/bin", "HOME=/tmp", "TERM=xterm"};
  for (const auto& [k, v] : run.env) envText.push_back(k + "=" + v);
  if (run.wiring == CallerWiring::comPort) envText.push_back("ALMS_COM1=" + caller_.slavePath());
  std::vector<std::string> argText = {run.program};
  argText.insert(argText.end(), run.args.begin(), run.args.end());

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    setsid();
    // The console pty becomes the door's controlling terminal (/dev/tty).
    const bool headless = run.wiring == CallerWiring::headless;
    ioctl(headless ? caller_.slaveFd() : console_.slaveFd(), TIOCSCTTY, 0);
    const int io =
        run.wiring == CallerWiring::stdio || headless ? caller_.slaveFd() : console_.slaveFd();
    dup2(io, 0);
    dup2(io, 1);
    const int err = run.stderrPath.empty() ? open("/dev/null", O_WRONLY)
                    : run.stderrPath == "-"
                        ? dup(console_.slaveFd())
                        : open(run.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    if (err > 2) close(err);
    if (caller_.slaveFd() > 2) close(caller_.slaveFd());
    if (console_.slaveFd() > 2) close(console_.slaveFd());
    if (conditions.stderrFd >= 0) {
      dup2(conditions.stderrFd, 2);
      if (conditions.stderrFd > 2) close(conditions.stderrFd);
    }
    if (conditions.passedFd >= 0) dup2(conditions.passedFd, 3);
    if (conditions.fileSizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(conditions.fileSizeLimit),
                         static_cast<rlim_t>(conditions.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (int fd : run.closedFds) close(fd);
    if (chdir(run.dir.c_str()) != 0) _exit(127);
    std::vector<char*> argv, envp;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  caller_.closeSlave();
  console_.closeSlave();
}

DoorProcess::~DoorProcess() {
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void DoorProcess::reap() {
  if (exited_) return;
  int st = 0;
  if (waitpid(pid_, &st, WNOHANG) == pid_) {
    exited_ = true;
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
}

bool DoorProcess::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    caller_.pump();
    console_.pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    pollfd fds[2] = {{caller_.pollFd(), POLLIN, 0}, {console_.pollFd(), POLLIN, 0}};
    poll(fds, 2, 20);
    reap();
  }
}

bool DoorProcess::waitForCallerText(const std::string& text, std::chrono::milliseconds limit) {
  return waitFor([&] { return caller_.screenText().find(text) != std::string::npos; }, limit);
}

bool DoorProcess::waitForConsoleText(const std::string& text, std::chrono::milliseconds limit) {
  return waitFor([&] { return console_.screenText().find(text) != std::string::npos; }, limit);
}

bool DoorProcess::expectCallerBytes(const std::string& text, std::chrono::milliseconds limit) {
  size_t found = std::string::npos;
  const bool ok = waitFor(
      [&] {
        found = caller_.received().find(text, callerOffset_);
        return found != std::string::npos;
      },
      limit);
  if (ok) callerOffset_ = found + text.size();
  return ok;
}

int DoorProcess::waitExit(std::chrono::milliseconds limit) {
  waitFor(
      [&] {
        reap();
        return exited_;
      },
      limit);
  return exited_ ? status_ : -1;
}

}  // namespace alms::e2e
