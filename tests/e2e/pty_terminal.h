#pragma once
// A pseudo-terminal pair with a libvterm screen on the master side: what a
// caller's (or the sysop's) terminal shows, and the keys typed into it.
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace alms::e2e {

class PtyTerminal {
 public:
  PtyTerminal(int rows = 25, int cols = 80);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  int masterFd() const { return master_; }
  // The master to poll, or -1 while no process has the slave open (such a
  // master polls readable at once, so the wait would spin).
  int pollFd() const { return ended_ ? -1 : master_; }
  int slaveFd() const { return slave_; }
  const std::string& slavePath() const { return slavePath_; }
  void closeSlave();
  // Hangs up: closes the master, so the program on the slave sees a hang-up.
  void hangUp();

  // Reads what is waiting on the master into the screen (and answers the
  // terminal's replies such as a cursor-position report). False at EOF.
  bool pump();
  void type(std::string_view bytes);
  // Reads what the program sends as UTF-8 (the default is one byte a
  // character, as a CP437 terminal).
  void setUtf8(bool on);

  // Row 1..rows as text (trailing blanks removed).
  std::string row(int r) const;
  std::string screenText() const;
  // The character shown at row r, column c (1-based); U' ' for an empty cell.
  char32_t charAt(int r, int c) const;
  // Every byte the program wrote to this terminal.
  const std::string& received() const { return received_; }
  // Foreground colour index (0-15 ANSI order) at a cell, -1 when default.
  int foregroundAt(int r, int c) const;

 private:
  int master_ = -1, slave_ = -1;
  std::string slavePath_;
  int rows_, cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string received_;
  bool ended_ = false;
};

}  // namespace alms::e2e
