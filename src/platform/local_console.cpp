/*
 * Shows the sysop either the real screen or a blank one with its cursor hidden. The same picture
 * goes to an optional ConsoleServer. Keys are read from the terminal first and from the server
 * only when the terminal has none. publish and setShown redraw at once, and a null terminal
 * becomes HeadlessTerminal.
 */
#include "platform/local_console.h"

#include <utility>

namespace alms {

LocalConsole::LocalConsole(std::unique_ptr<SysopTerminal> terminal)
    : terminal_(terminal ? std::move(terminal) : std::make_unique<HeadlessTerminal>()) {
  blank_.showCursor(false);
}

void LocalConsole::refresh() {
  const TextScreen& shown = shown_ ? screen_ : blank_;
  terminal_->show(shown);
  if (server_) server_->publish(shown);
}

std::optional<uint16_t> LocalConsole::readKey() {
  if (std::optional<uint16_t> code = terminal_->readKey()) return code;
  if (server_) return server_->readKey();
  return std::nullopt;
}

int LocalConsole::keyboardFd() const {
  const int keyboard = terminal_->keyboardFd();
  return server_ ? server_->waitFd(keyboard) : keyboard;
}

void LocalConsole::publish(std::unique_ptr<ConsoleServer> server) {
  server_ = std::move(server);
  refresh();
}

void LocalConsole::setShown(bool on) {
  shown_ = on;
  refresh();
}

}  // namespace alms
