#pragma once
// Closing the port destroys the line the serial service owns; a KeptLine
// hands every call on to a scripted line the test keeps, so the test can
// still read what was sent and whether it was closed.
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "frame_fixture.h"

namespace alms::test {

class KeptLine : public CallerLine {
 public:
  // onSend, when given, also sees every send.
  explicit KeptLine(ScriptedLine& to, std::function<void(std::string_view)> onSend = {})
      : to_(to), onSend_(std::move(onSend)) {}
  void close() override { to_.close(); }
  void flushInput() override { to_.flushInput(); }
  bool byteAvailable() override { return to_.byteAvailable(); }
  int readByte() override { return to_.readByte(); }
  void send(std::string_view bytes) override {
    to_.send(bytes);
    if (onSend_) onSend_(bytes);
  }
  bool carrierLost() override { return to_.carrierLost(); }
  void setDtr(bool on) override { to_.setDtr(on); }
  int pollFd() const override { return to_.pollFd(); }

 private:
  ScriptedLine& to_;
  std::function<void(std::string_view)> onSend_;
};

// Attaches a fresh KeptLine for the scripted line (again after a close).
inline void attachKept(FrameFixture& f, ScriptedLine& kept) {
  f.line = &kept;
  f.fw.serial.attach(std::make_unique<KeptLine>(kept));
}

}  // namespace alms::test
