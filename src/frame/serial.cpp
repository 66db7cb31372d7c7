#include "frame/serial.h"

namespace alms {

SerialService::SerialService(Opener opener) : opener_(std::move(opener)) {}

void SerialService::openPort(int port, int16_t& irqOrStatus, int dataBits, int parity, long baud,
                             int handshake, int useFossil) {
  const LineSettings settings{dataBits, parity, baud, handshake};
  line_ = held_ ? std::move(held_) : opener_(port, useFossil != 0, settings);
  pending_ = false;
  // With a FOSSIL the word reports whether a driver answered; otherwise it
  // only carried the IRQ in.
  if (useFossil != 0) irqOrStatus = line_ ? kFossilPresent : 0;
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
  return line_->byteAvailable();
}

uint8_t SerialService::readChar() {
  if (!line_) return 0;
  // Only sending and the availability check raise the carrier-lost event;
  // a read takes what is there (and keeps a key's echo one look quicker).
  const int byte = line_->readByte();
  return byte < 0 ? 0 : static_cast<uint8_t>(byte);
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
  if (line_ && line_->inputBuffered()) return;
  waiter.wait(pollFd(), keyboardFd, timeoutMs);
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
