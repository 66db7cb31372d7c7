#pragma once
// The sysop's two interruptions of a session: the chat (F10) and the shell
// (F5). Both put the caller's screen and input back as they found them.
#include "dropfile/caller_session.h"
#include "frame/screen_position.h"
#include "frame/sysop_breaks.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/local_console.h"
#include "platform/text_screen.h"

namespace alms {

class Console;
class Input;
class Output;

class ChatShell : public SysopBreaks {
 public:
  // The 80 × 25 local screen: character and PC attribute of every cell.
  using SavedScreen = TextScreen::Cells;

  ChatShell(CallerSession& session, Output& output, Input& input, Console& console,
            LocalConsole& local, Clock& clock, const Environment& env)
      : session_(session),
        output_(output),
        input_(input),
        console_(console),
        local_(local),
        clock_(clock),
        env_(env) {}

  SavedScreen saveScreen() const;
  // Redraws rows 1-23 of a saved screen on both screens, colours and
  // blinking kept; rows 24-25 stay the sysop's.
  void repaintScreen(const SavedScreen& saved);
  // Runs from inside getInput; does nothing while a chat is already running.
  void sysopChat() override;
  // The sysop's command shell on the sysop's terminal while the caller waits.
  void sysopShell() override;

 private:
  // Repaints the saved screen and puts the interrupted input's cursor back.
  void comeBack(const SavedScreen& saved, Position kept);

  CallerSession& session_;
  Output& output_;
  Input& input_;
  Console& console_;
  LocalConsole& local_;
  Clock& clock_;
  const Environment& env_;
};

}  // namespace alms
