#pragma once
// A caller line whose terminal speaks UTF-8: output is sent as UTF-8 and
// what the caller types comes back as CP437, over any other line (a telnet
// line still handles the protocol underneath).
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/caller_line.h"
#include "platform/utf8_caller_codec.h"

namespace alms {

class Utf8Line : public CallerLine {
 public:
  explicit Utf8Line(std::unique_ptr<CallerLine> line);

  void close() override { line_->close(); }
  void flushInput() override;
  // A character still missing bytes is not a byte waiting.
  bool byteAvailable() override;
  bool inputBuffered() const override { return ready_.has_value() || line_->inputBuffered(); }
  int readByte() override;
  int takeDroppedCount() override { return std::exchange(dropped_, 0); }
  void send(std::string_view bytes) override;
  bool carrierLost() override { return line_->carrierLost(); }
  void setDtr(bool on) override { line_->setDtr(on); }
  void setSendWatch(SendWatch watch) override { line_->setSendWatch(std::move(watch)); }
  int pollFd() const override { return line_->pollFd(); }

 private:
  std::unique_ptr<CallerLine> line_;
  Utf8InputDecoder decoder_;
  std::optional<uint8_t> ready_;  // decoded and not yet read
  int dropped_ = 0;               // bytes read that gave no byte of their own
};

// The line wrapped for a UTF-8 caller; no line stays no line.
std::unique_ptr<CallerLine> speakUtf8(std::unique_ptr<CallerLine> line);

}  // namespace alms
