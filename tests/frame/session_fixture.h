#pragma once
// The framework on fakes with a caller that outlives the port: the service
// closes and drops its line at a re-open or at session end, while the test
// still reads what the caller was sent.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame_fixture.h"

namespace alms::test {

// Forwards to a ScriptedLine owned by the test.
class ProxyLine : public CallerLine {
 public:
  explicit ProxyLine(ScriptedLine& line, std::function<void(std::string_view)> onSend = {})
      : line_(line), onSend_(std::move(onSend)) {}
  void close() override { line_.close(); }
  void flushInput() override { line_.flushInput(); }
  bool byteAvailable() override { return line_.byteAvailable(); }
  int readByte() override { return line_.readByte(); }
  void send(std::string_view bytes) override {
    line_.send(bytes);
    if (onSend_) onSend_(bytes);
  }
  bool carrierLost() override { return line_.carrierLost(); }
  void setDtr(bool on) override { line_.setDtr(on); }
  int pollFd() const override { return -1; }

 private:
  ScriptedLine& line_;
  std::function<void(std::string_view)> onSend_;
};

struct SessionFixture : FrameFixture {
  ScriptedLine caller;
  struct Open {
    int port;
    bool fossil;
    LineSettings settings;
  };
  std::vector<Open> opens;
  bool driverPresent = true;  // what a FOSSIL open finds

  SessionFixture() {
    line = nullptr;  // replaced by the proxy below
    fw.serial.attach(std::make_unique<ProxyLine>(caller));
    fw.serial.setOpener([this](int port, bool fossil, const LineSettings& settings) {
      opens.push_back({port, fossil, settings});
      std::unique_ptr<CallerLine> line;
      if (!fossil || driverPresent) line = std::make_unique<ProxyLine>(caller);
      return line;
    });
    const int minute = minuteOfDay(clock.now());
    session.doorStartMinute = static_cast<int16_t>(minute);
    session.logonMinute = static_cast<int16_t>(minute);
    session.comPort = 1;
    // A format with nothing to write back, so session end touches no file.
    session.dropFileType = dropfile_type::chainTxt;
  }

  int32_t now() const { return secondsOfDay(clock.now()); }
  // True when the local screen shows the text anywhere.
  bool screenShows(const std::string& text) const {
    for (int r = 1; r <= TextScreen::kRows; ++r)
      if (row(r).find(text) != std::string::npos) return true;
    return false;
  }
};

// A fresh directory per test, made current for the test's lifetime.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "almsXXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes the lines with CR LF ends, creating folders as needed.
  void write(const std::string& name, const std::vector<std::string>& lines) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};

}  // namespace alms::test
