#include "utility_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "support/scratch_files.h"

namespace alms::e2e {

UtilityProcess::UtilityProcess(const UtilityRun& run) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "alms-edit-stderr-XXXXXX").string();
  const int errFd = mkstemp(pattern.data());
  if (errFd < 0) throw std::runtime_error("mkstemp");
  errorPath_ = pattern;

  std::vector<std::string> envText = {"PATH=/usr/bin:/bin", "HOME=/tmp", "TERM=xterm"};
  for (const auto& [k, v] : run.env) envText.push_back(k + "=" + v);
  std::vector<std::string> argText = {ALMSEDIT_PATH};
  argText.insert(argText.end(), run.args.begin(), run.args.end());

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    setsid();
    ioctl(terminal_.slaveFd(), TIOCSCTTY, 0);
    dup2(terminal_.slaveFd(), 0);
    dup2(terminal_.slaveFd(), 1);
    dup2(errFd, 2);
    if (terminal_.slaveFd() > 2) close(terminal_.slaveFd());
    if (chdir(run.dir.c_str()) != 0) _exit(127);
    std::vector<char*> argv, envp;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(errFd);
  terminal_.closeSlave();
}

UtilityProcess::~UtilityProcess() {
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(errorPath_.c_str());
}

void UtilityProcess::reap() {
  if (exited_) return;
  int st = 0;
  if (waitpid(pid_, &st, WNOHANG) == pid_) {
    exited_ = true;
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
}

bool UtilityProcess::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    terminal_.pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    pollfd fd{terminal_.pollFd(), POLLIN, 0};
    poll(&fd, 1, 20);
    reap();
  }
}

bool UtilityProcess::waitForText(const std::string& text, std::chrono::milliseconds limit) {
  return waitFor([&] { return terminal_.screenText().find(text) != std::string::npos; }, limit);
}

bool UtilityProcess::waitForRow(int row, const std::string& text, std::chrono::milliseconds limit) {
  return waitFor([&] { return terminal_.row(row) == text; }, limit);
}

int UtilityProcess::waitExit(std::chrono::milliseconds limit) {
  waitFor(
      [&] {
        reap();
        return exited_;
      },
      limit);
  return exited_ ? status_ : -1;
}

std::string UtilityProcess::errorOutput() const { return test::readFile(errorPath_); }

}  // namespace alms::e2e
