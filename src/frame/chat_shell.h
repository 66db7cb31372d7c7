#pragma once
// The sysop's two interruptions of a session: the chat (F10) and the shell
// (F5). Both put the caller's screen and input back as they found them.
#include "platform/text_screen.h"

namespace alms {

struct DoorFramework;

class ChatShell {
 public:
  // The 80 × 25 local screen: character and PC attribute of every cell.
  using SavedScreen = TextScreen::Cells;

  explicit ChatShell(DoorFramework& fw) : fw_(fw) {}

  SavedScreen saveScreen() const;
  // Redraws rows 1-23 of a saved screen on both screens, colours and
  // blinking kept; rows 24-25 stay the sysop's.
  void repaintScreen(const SavedScreen& saved);
  // Runs from inside getInput; does nothing while a chat is already running.
  void sysopChat();
  // The sysop's command shell on the sysop's terminal while the caller waits.
  void sysopShell();

 private:
  struct Interrupted;
  // Repaints the saved screen and puts the interrupted input back.
  void comeBack(const SavedScreen& saved, const Interrupted& kept);

  DoorFramework& fw_;
};

}  // namespace alms
