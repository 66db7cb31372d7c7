/*
 * Starts almsedit on a pseudo-terminal with standard error sent to a temporary file made by
 * mkstemp. The process's set-up callback wires descriptors 0 and 1 to the terminal's slave side
 * and 2 to that file. The wait helpers poll the terminal through the process. The destructor stops
 * the process before unlinking the file.
 */
#include "utility_process.h"

#include <stdlib.h>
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
  process_.emplace(terminal_, std::vector<PtyTerminal*>{&terminal_},
                   ChildCommand{ALMSEDIT_PATH, run.args, run.dir, run.env}, [&] {
                     dup2(terminal_.slaveFd(), 0);
                     dup2(terminal_.slaveFd(), 1);
                     dup2(errFd, 2);
                     // The slave is closed only when it is above 2, since a lower number would be
                     // a descriptor just duplicated onto 0 or 1.
                     if (terminal_.slaveFd() > 2) close(terminal_.slaveFd());
                   });
  close(errFd);
}

UtilityProcess::~UtilityProcess() {
  process_.reset();
  unlink(errorPath_.c_str());
}

bool UtilityProcess::waitForText(const std::string& text, std::chrono::milliseconds limit) {
  return waitFor([&] { return terminal_.screenText().find(text) != std::string::npos; }, limit);
}

bool UtilityProcess::waitForRow(int row, const std::string& text, std::chrono::milliseconds limit) {
  return waitFor([&] { return terminal_.row(row) == text; }, limit);
}

std::string UtilityProcess::errorOutput() const { return test::readFile(errorPath_); }

}  // namespace alms::e2e
