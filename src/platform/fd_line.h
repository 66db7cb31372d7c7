#pragma once
// A caller line on plain descriptors: an inherited tty, pipe or socket, a
// serial device, or standard input and output. The telnet line builds on it.
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/caller_line.h"

namespace alms {

class FdLine : public CallerLine {
 public:
  // readFd and writeFd may be one descriptor. Terminals among them go raw
  // until close(); owned descriptors are closed by close().
  FdLine(int readFd, int writeFd, bool ownsFds);
  ~FdLine() override;
  FdLine(const FdLine&) = delete;
  FdLine& operator=(const FdLine&) = delete;

  void close() override;
  void flushInput() override;
  bool byteAvailable() override;
  bool inputBuffered() const override { return buffered() > 0; }
  int readByte() override;
  void send(std::string_view bytes) override;
  bool carrierLost() override;
  void setDtr(bool on) override;
  void setSendWatch(SendWatch watch) override { sendWatch_ = std::move(watch); }
  int pollFd() const override { return readFd_; }

  bool isTerminal() const { return readModes_.has_value(); }
  // Changes the raw settings of the terminal the line reads from (a serial
  // device's speed, character size and handshake); false when not a terminal.
  // Throws Failure when the device refuses them.
  bool adjustTerminal(const std::function<void(termios&)>& change);

 protected:
  // Bytes as read from the descriptor; the default keeps them all as input.
  virtual void receive(std::string_view raw) { deliver(raw); }
  // Appends received bytes to the input buffer.
  void deliver(std::string_view bytes);
  // Writes every byte to the descriptor, waiting while it is full.
  void writeAll(std::string_view bytes);
  // Writes what the descriptor takes now; the count written.
  size_t writeNow(std::string_view bytes);
  void markLost() { lost_ = true; }
  bool open() const { return open_; }
  bool lost() const { return lost_; }

 private:
  size_t buffered() const { return in_.size() - head_; }
  // Reads what waits on the descriptor, without blocking; notes end of file
  // and hang-up.
  void fill();
  void waitWritable();
  // A descriptor for writes that never blocks (see the constructor).
  void openSendFd();
  bool dcdDropped() const;
  ssize_t writeSome(const char* data, size_t size);

  int readFd_;
  int writeFd_;
  int sendFd_;  // writeFd_, or the same file opened again non-blocking
  bool ownsSendFd_ = false;
  bool ownsFds_;
  bool open_ = true;
  bool lost_ = false;
  bool socket_ = false;                // written with send(), never raising SIGPIPE
  bool pipe_ = false;                  // SIGPIPE held off around writes
  bool watchDcd_ = false;              // a modem line that reports carrier detect
  std::optional<termios> readModes_;   // as found, restored at close
  std::optional<termios> writeModes_;  // a second terminal for output only
  std::string in_;
  size_t head_ = 0;
  SendWatch sendWatch_;
  uint64_t accepted_ = 0;  // bytes the descriptor has taken
};

}  // namespace alms
