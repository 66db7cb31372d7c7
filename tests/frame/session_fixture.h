#pragma once
// The framework on fakes with a caller that outlives the port: the service
// closes and drops its line at a re-open or at session end, while the test
// still reads what the caller was sent.
#include <memory>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "kept_line.h"
#include "support/scratch_files.h"

namespace alms::test {

struct SessionFixture : FrameFixture {
  ScriptedLine caller;
  struct Open {
    int port;
    bool callerOnStdio;
    LineSettings settings;
  };
  std::vector<Open> opens;

  SessionFixture() {
    line = nullptr;  // replaced by the kept line below
    fw.serial.attach(std::make_unique<KeptLine>(caller));
    fw.serial.setOpener([this](int port, bool callerOnStdio, const LineSettings& settings) {
      opens.push_back({port, callerOnStdio, settings});
      return std::make_unique<KeptLine>(caller);
    });
    const int minute = minuteOfDay(clock.now());
    fw.live.doorStartMinute = static_cast<int16_t>(minute);
    session.logonMinute = static_cast<int16_t>(minute);
    session.comPort = 1;
    // A format with nothing to write back, so session end touches no file.
    session.dropFileType = DropFileType::chainTxt;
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
