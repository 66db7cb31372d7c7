#pragma once
// The sysop's local screen: the cell model, the ANSI "console device" that
// writes into it, and the real terminal (or none) that shows it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ansi_console.h"
#include "platform/console_server.h"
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
  // Shows what changed on the real terminal: the model, or a blank screen
  // while the display is off.
  // Watchers of the node's console socket see the same.
  void refresh();
  // The sysop's display switch. Off, the model goes on following the
  // session (the caller's screen can be repainted from it) but nothing of
  // it is shown.
  void setShown(bool on);
  bool shown() const { return shown_; }
  // A key from the sysop's keyboard, else one a watcher typed.
  std::optional<uint16_t> readKey();
  // What to sleep on for the sysop's keys, the watchers' included.
  int keyboardFd() const;
  SysopTerminal& terminal() { return *terminal_; }
  // From now on the screen is published on the server's socket too, and
  // its watchers' keys come in as the sysop's.
  void publish(std::unique_ptr<ConsoleServer> server);

 private:
  TextScreen screen_;
  TextScreen blank_;
  bool shown_ = true;
  AnsiConsole ansi_{screen_};
  std::unique_ptr<SysopTerminal> terminal_;
  std::unique_ptr<ConsoleServer> server_;
};

}  // namespace alms
