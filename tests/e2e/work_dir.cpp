#include "work_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace alms::e2e {

namespace fs = std::filesystem;

namespace {

// Removes every folder made during a test once the test has ended: its
// processes and fixtures are gone by then, and a failed assertion still
// ends the test normally.
class WorkDirCleaner : public ::testing::EmptyTestEventListener {
 public:
  void add(const fs::path& dir) { made_.push_back(dir); }
  void OnTestEnd(const ::testing::TestInfo&) override { removeAll(); }
  // Folders made outside any test (a suite's set-up) go when the program ends.
  void OnTestProgramEnd(const ::testing::UnitTest&) override { removeAll(); }

 private:
  void removeAll() {
    std::error_code ignored;
    for (const fs::path& dir : made_) fs::remove_all(dir, ignored);
    made_.clear();
  }
  std::vector<fs::path> made_;
};

WorkDirCleaner& cleaner() {
  // Owned by gtest's listener list once appended.
  static WorkDirCleaner* const instance = [] {
    auto* c = new WorkDirCleaner;
    ::testing::UnitTest::GetInstance()->listeners().Append(c);
    return c;
  }();
  return *instance;
}

// Registered before the tests start, so the first test's end is seen too.
const bool registered = (cleaner(), true);

}  // namespace

std::string makeWorkDir(const std::string& name, bool withDemoFiles) {
  fs::path dir = fs::temp_directory_path() / ("alms_e2e_" + std::to_string(getpid()) + "_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  cleaner().add(dir);
  if (withDemoFiles) {
    for (const auto& entry : fs::directory_iterator(ALMS_DEMO_DIR)) {
      if (entry.path().filename() == "README.md") continue;
      fs::copy(entry.path(), dir / entry.path().filename());
    }
  }
  return dir.string();
}

}  // namespace alms::e2e
