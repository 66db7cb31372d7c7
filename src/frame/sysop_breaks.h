#pragma once
// What the sysop's F10 and F5 open while the caller waits: a chat with the
// caller, a shell on the sysop's terminal. Each puts the caller's screen and
// input back as it found them.
namespace alms {

class SysopBreaks {
 public:
  // Does nothing while a chat is already running.
  virtual void sysopChat() = 0;
  virtual void sysopShell() = 0;

 protected:
  ~SysopBreaks() = default;
};

}  // namespace alms
