#pragma once
// The sysop's local screen: the cell model, the ANSI "console device" that
// writes into it, and the real terminal (or none) that shows it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ansi_console.h"
#include "platform/sysop_terminal.h"
#include "platform/text_screen.h"

namespace alms {

class LocalConsole {
 public:
  explicit LocalConsole(std::unique_ptr<SysopTerminal> terminal);

  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }
  // Bytes for the console device, escape sequences interpreted.
  void writeDevice(std::string_view bytes) { ansi_.write(bytes); }
  // Shows what changed on the real terminal.
  void refresh() { terminal_->show(screen_); }
  std::optional<uint16_t> readKey() { return terminal_->readKey(); }
  int keyboardFd() const { return terminal_->keyboardFd(); }
  SysopTerminal& terminal() { return *terminal_; }

 private:
  TextScreen screen_;
  AnsiConsole ansi_{screen_};
  std::unique_ptr<SysopTerminal> terminal_;
};

}  // namespace alms
