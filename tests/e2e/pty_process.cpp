/*
 * Starts a program in a new session whose controlling terminal is a given pseudo-terminal, then
 * waits on it by pumping terminals. The constructor forks; the child runs the wiring, enters the
 * working directory and execs, while the parent closes its copies of the pumped slaves. waitFor
 * and waitExit loop on pump, predicate and a short poll, and reap records the exit status once.
 */
#include "pty_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace alms::e2e {

PtyProcess::PtyProcess(PtyTerminal& controlling, std::vector<PtyTerminal*> pumped,
                       const ChildCommand& command, const Wiring& wiring)
    : pumped_(std::move(pumped)) {
  // Built before fork so the child only takes pointers into these strings.
  std::vector<std::string> envText = {"PATH=/usr/bin:/bin", "HOME=/tmp", "TERM=xterm"};
  for (const auto& [k, v] : command.env) envText.push_back(k + "=" + v);
  std::vector<std::string> argText = {command.program};
  argText.insert(argText.end(), command.args.begin(), command.args.end());

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    setsid();
    ioctl(controlling.slaveFd(), TIOCSCTTY, 0);
    wiring();
    // Exit status 127 tells a failed chdir or execve apart from the program's own codes.
    if (chdir(command.dir.c_str()) != 0) _exit(127);
    std::vector<char*> argv, envp;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    // execve does not search PATH, so `program` has to be a path to the binary.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // Once the parent holds no slave, the master reads end of file as soon as the child's copies
  // close.
  for (PtyTerminal* terminal : pumped_) terminal->closeSlave();
}

PtyProcess::~PtyProcess() {
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void PtyProcess::reap() {
  if (exited_) return;
  int st = 0;
  if (waitpid(pid_, &st, WNOHANG) == pid_) {
    exited_ = true;
    // A child ended by a signal reports 128 plus its number: SIGKILL gives 137.
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
}

bool PtyProcess::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    for (PtyTerminal* terminal : pumped_) terminal->pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::vector<pollfd> fds;
    for (PtyTerminal* terminal : pumped_) fds.push_back({terminal->pollFd(), POLLIN, 0});
    // The 20 ms limit lets the loop notice an exit or the deadline even when no terminal has
    // output.
    poll(fds.data(), fds.size(), 20);
    reap();
  }
}

int PtyProcess::waitExit(std::chrono::milliseconds limit) {
  waitFor(
      [&] {
        reap();
        return exited_;
      },
      limit);
  // -1 only when the limit passed before the child was reaped.
  return exited_ ? status_ : -1;
}

}  // namespace alms::e2e
