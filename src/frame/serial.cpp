#include "frame/serial.h"

namespace alms {

namespace {
// At most this many bytes per pause: 40 KB a second, far above any typist
// or paste over a serial line, far below what a flood can send.
constexpr int kBurstBytes = 4096;
constexpr int64_t kBurstPauseMs = 100;
}  // namespace

SerialService::SerialService(Opener opener) : opener_(std::move(opener)) {}

void SerialService::openPort(int port, bool callerOnStdio, const LineSettings& settings) {
  line_ = held_ ? std::move(held_) : opener_(port, callerOnStdio, settings);
  if (line_) line_->setSendWatch(sendWatch_);
  pending_ = false;
}

void SerialService::setSendWatch(SendWatch watch) {
  sendWatch_ = std::move(watch);
  if (line_) line_->setSendWatch(sendWatch_);
}

void SerialService::attach(std::unique_ptr<CallerLine> line) {
  line_ = std::move(line);
  if (line_) line_->setSendWatch(sendWatch_);
}

void SerialService::releaseForReopen() {
  held_ = std::move(line_);
  pending_ = false;
}

void SerialService::closePort() {
  if (held_) {
    held_->close();
    held_.reset();
  }
  if (!line_) return;
  line_->close();
  line_.reset();
  pending_ = false;
}

void SerialService::flushInput() {
  if (line_) line_->flushInput();
}

bool SerialService::charAvailable() {
  if (!line_) return false;
  // The carrier check reads what has arrived into the line's buffer, so it
  // comes first: the answer then counts every byte it brought in.
  noteCarrier();
  const bool available = line_->byteAvailable();
  readSinceWait_ += line_->takeDroppedCount();
  return available;
}

uint8_t SerialService::readChar() {
  if (!line_) return 0;
  // Only sending and the availability check raise the carrier-lost event;
  // a read takes what is there (and keeps a key's echo one look quicker).
  const int byte = line_->readByte();
  readSinceWait_ += line_->takeDroppedCount();
  if (byte < 0) return 0;
  ++readSinceWait_;
  return static_cast<uint8_t>(byte);
}

void SerialService::sendText(std::string_view bytes) {
  if (!line_) return;
  line_->send(bytes);
  noteCarrier();
}

bool SerialService::carrierLost() { return line_ && line_->carrierLost(); }

void SerialService::setDtr(bool on) {
  if (line_) line_->setDtr(on);
}

int SerialService::pollFd() const { return line_ ? line_->pollFd() : -1; }

void SerialService::waitForInput(EventWait& waiter, int keyboardFd, int64_t timeoutMs) {
  // A line that took in a burst it did not hand out was read without a
  // wait as much as one whose buffer still holds bytes.
  if (line_ && (line_->inputBuffered() || readSinceWait_ >= kBurstBytes)) {
    paceInput(waiter, keyboardFd);
    return;
  }
  readSinceWait_ = 0;
  waiter.wait(pollFd(), keyboardFd, timeoutMs);
}

void SerialService::paceInput(EventWait& waiter, int keyboardFd) {
  if (readSinceWait_ < kBurstBytes) return;
  readSinceWait_ = 0;
  // Not on the line: it is readable all the time.
  waiter.wait(-1, keyboardFd, kBurstPauseMs);
}

bool SerialService::takeCarrierEvent() {
  const bool raised = pending_;
  pending_ = false;
  return raised;
}

void SerialService::noteCarrier() {
  if (armed_ && line_ && line_->carrierLost()) pending_ = true;
}

}  // namespace alms
