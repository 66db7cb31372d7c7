#include "platform/local_console.h"

#include <utility>

namespace alms {

LocalConsole::LocalConsole(std::unique_ptr<SysopTerminal> terminal)
    : terminal_(terminal ? std::move(terminal) : std::make_unique<HeadlessTerminal>()) {
  blank_.showCursor(false);
}

void LocalConsole::setShown(bool on) {
  shown_ = on;
  refresh();
}

}  // namespace alms
