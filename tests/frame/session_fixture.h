#pragma once
// The framework on fakes with a caller that outlives the port: the service
// closes and drops its line at a re-open or at session end, while the test
// still reads what the caller was sent.
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "support/scratch_files.h"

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

}  // namespace alms::test
