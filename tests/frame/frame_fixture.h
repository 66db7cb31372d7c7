#pragma once
// A door framework built on fakes: a scripted caller line that records what
// is sent, a fixed clock that moves only when waited on, no sysop terminal.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "frame/framework.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/local_console.h"
#include "platform/sysop_terminal.h"

namespace alms::test {

class ScriptedLine : public CallerLine {
 public:
  std::string sent;       // every byte the door sent
  std::deque<int> input;  // bytes the caller "types"; -1 = nothing this look
  bool lost = false;
  bool dtr = true;
  bool closed = false;

  void close() override { closed = true; }
  void flushInput() override { input.clear(); }
  bool byteAvailable() override { return !input.empty() && input.front() >= 0; }
  int readByte() override {
    if (input.empty()) return -1;
    int b = input.front();
    input.pop_front();
    return b;
  }
  void send(std::string_view bytes) override {
    if (!lost) sent.append(bytes);
  }
  bool carrierLost() override { return lost; }
  void setDtr(bool on) override { dtr = on; }
  int pollFd() const override { return -1; }
  void type(std::string_view text) {
    for (unsigned char c : text) input.push_back(c);
  }
};

// Waiting advances the fake clock by the timeout: at most one second per
// look (so the per-second duties of the input loop still run), or the whole
// timeout when a test asks for it. Every timeout asked for is recorded.
class FakeWait : public EventWait {
 public:
  explicit FakeWait(FakeClock& clock) : clock_(clock) {}
  void wait(int, int, int64_t timeoutMs) override {
    ++waits;
    timeouts.push_back(timeoutMs);
    const int64_t step = wholeTimeouts ? timeoutMs : (timeoutMs > 1000 ? 1000 : timeoutMs);
    clock_.advanceMs(step < 1 ? 1 : step);
  }
  int waits = 0;
  bool wholeTimeouts = false;
  std::vector<int64_t> timeouts;

 private:
  FakeClock& clock_;
};

// A terminal without a screen that keeps what it was last asked to show:
// what the sysop sees, as opposed to the model behind it.
class ShownTerminal : public HeadlessTerminal {
 public:
  void show(const TextScreen& screen) override { shown = screen; }
  TextScreen shown;
};

struct FrameFixture {
  FakeClock clock{LocalTime{1994, 12, 10, 9, 15, 2}};
  FakeWait waiter{clock};
  Environment env;
  ShownTerminal* keys = nullptr;  // owned by local
  LocalConsole local{makeTerminal()};
  CallerSession session;
  ScriptedLine* line = nullptr;  // owned by fw.serial
  DoorFramework fw{
      session, clock, waiter,
      env,     local, [](int, bool, const LineSettings&) { return std::unique_ptr<CallerLine>(); }};

  FrameFixture() {
    session.ansiMode = true;
    session.colourMode = true;
    session.localDisplay = true;
    session.localOnly = false;
    fw.live.keyboardTimeout = 180;
    session.minutesLeft = 60;
    session.minutesLeftNow = 60;
    session.bbsName = "Test BBS";
    fw.live.productName = "Almsgate";
    fw.live.productVersion = " v2.0";
    auto owned = std::make_unique<ScriptedLine>();
    line = owned.get();
    fw.serial.attach(std::move(owned));
  }

  std::unique_ptr<SysopTerminal> makeTerminal() {
    auto t = std::make_unique<ShownTerminal>();
    keys = t.get();
    return t;
  }
  // The local screen's row as text.
  std::string row(int r) const { return local.screen().rowText(r); }
  // The row as the sysop's terminal shows it (blank while the display is off).
  std::string shownRow(int r) const { return keys->shown.rowText(r); }
};

}  // namespace alms::test
