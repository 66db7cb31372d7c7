#include "platform/terminal_view.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <optional>
#include <string_view>

#define NCURSES_WIDECHAR 1
// ncurses function macros (erase, move...) would clash with member names.
#define NCURSES_NOMACROS
#include <curses.h>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace alms {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, white) to
// curses colour numbers.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// White on black is pair 0, which curses reserves, so all 64 pairs fit in
// the 64 that an eight-colour terminal offers.
short pairOf(int fg, int bg) { return static_cast<short>(bg * 8 + (7 - fg)); }

// A lone ESC from ncurses has already waited its own delay; ours only
// joins ESC with the bytes that came with it, so a sequence still unfinished
// when curses has nothing more is taken as it stands. Waiting longer would
// hold an Escape until the door's next wake-up, which no key may bring.
constexpr int kCursesEscDelayMs = 25;
constexpr int64_t kEscapeTimeoutMs = 0;

bool isPlainC(const char* locale) {
  return locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class TerminalView : public SysopTerminal {
 public:
  // Takes ttyFd; nullptr (and the descriptor closed) when curses cannot
  // drive the terminal named by TERM.
  static std::unique_ptr<TerminalView> open(int ttyFd);
  TerminalView(SCREEN* screen, FILE* out, FILE* in)
      : screen_(screen), out_(out), in_(in), decoder_(kEscapeTimeoutMs) {}
  ~TerminalView() override;
  TerminalView(const TerminalView&) = delete;
  TerminalView& operator=(const TerminalView&) = delete;

  void show(const TextScreen& screen) override;
  std::optional<uint16_t> readKey() override;
  int keyboardFd() const override { return keyboardGone_ ? -1 : fileno(in_); }
  void suspend() override;
  void resume() override;

 private:
  void setUp();
  void drawCell(int index, Cell c);
  void placeCursor();

  SCREEN* screen_;
  FILE* out_;
  FILE* in_;
  bool colours_ = false;
  bool shownOnce_ = false;
  bool repaintAll_ = true;
  TextScreen::Cells last_{};
  int cursorRow_ = 1, cursorCol_ = 1;
  bool cursorVisible_ = true;
  KeyDecoder decoder_;
  std::deque<uint16_t> keys_;
  // The terminal hung up: its descriptor would wake every poll at once.
  bool keyboardGone_ = false;
};

std::unique_ptr<TerminalView> TerminalView::open(int ttyFd) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
    ::close(ttyFd);
    return nullptr;
  }
  // Wide characters need the user's locale; a program that set none gets it
  // here. An unset locale is taken as an unconfigured UTF-8 terminal, so box
  // drawings still show instead of question marks.
  if (isPlainC(std::setlocale(LC_CTYPE, nullptr))) {
    std::setlocale(LC_ALL, "");
    if (isPlainC(std::setlocale(LC_CTYPE, nullptr))) std::setlocale(LC_CTYPE, "C.UTF-8");
  }

  const int inFd = ::fcntl(ttyFd, F_DUPFD_CLOEXEC, 0);
  FILE* out = ::fdopen(ttyFd, "w");
  FILE* in = inFd >= 0 ? ::fdopen(inFd, "r") : nullptr;
  if (out == nullptr || in == nullptr) {
    out != nullptr ? std::fclose(out) : ::close(ttyFd);
    if (in != nullptr) {
      std::fclose(in);
    } else if (inFd >= 0) {
      ::close(inFd);
    }
    return nullptr;
  }
  SCREEN* screen = newterm(term, out, in);
  if (screen == nullptr) {
    std::fclose(out);
    std::fclose(in);
    return nullptr;
  }
  set_term(screen);
  // Without cursor addressing there is no way to draw cells where they belong.
  char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
    return nullptr;
  }
  auto view = std::make_unique<TerminalView>(screen, out, in);
  view->setUp();
  return view;
}

void TerminalView::setUp() {
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  set_escdelay(kCursesEscDelayMs);
  if (has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 64) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 8; ++fg) {
        if (pairOf(fg, bg) != 0) init_pair(pairOf(fg, bg), kPcToCurses[fg], kPcToCurses[bg]);
      }
    }
    colours_ = true;
  }
}

TerminalView::~TerminalView() {
  set_term(screen_);
  endwin();
  delscreen(screen_);
  std::fclose(out_);
  std::fclose(in_);
}

void TerminalView::drawCell(int index, Cell c) {
  const int y = index / TextScreen::kCols, x = index % TextScreen::kCols;
  // A terminal smaller than 80 × 25 shows what fits.
  if (y >= LINES || x >= COLS) return;
  wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(c.ch)), L'\0'};
  if (::wcwidth(text[0]) != 1) text[0] = L'?';
  const int fg = c.attr & 7, bg = (c.attr >> 4) & 7;
  attr_t attrs = A_NORMAL;
  if (c.attr & 0x08) attrs |= A_BOLD;
  if (c.attr & 0x80) attrs |= A_BLINK;
  short pair = 0;
  if (colours_) {
    pair = pairOf(fg, bg);
  } else if (bg != 0) {
    attrs |= A_REVERSE;
  }
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  mvwadd_wch(stdscr, y, x, &cc);
}

void TerminalView::placeCursor() {
  curs_set(cursorVisible_ ? 1 : 0);
  const int y = std::min(cursorRow_ - 1, LINES - 1), x = std::min(cursorCol_ - 1, COLS - 1);
  wmove(stdscr, y < 0 ? 0 : y, x < 0 ? 0 : x);
}

void TerminalView::show(const TextScreen& screen) {
  set_term(screen_);
  const TextScreen::Cells& cells = screen.cells();
  const bool all = repaintAll_ || !shownOnce_;
  bool changed = all;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (all || cells[i] != last_[i]) {
      drawCell(static_cast<int>(i), cells[i]);
      changed = true;
    }
  }
  if (screen.cursorRow() != cursorRow_ || screen.cursorCol() != cursorCol_ ||
      screen.cursorVisible() != cursorVisible_) {
    changed = true;
  }
  if (!changed) return;
  last_ = cells;
  shownOnce_ = true;
  repaintAll_ = false;
  cursorRow_ = screen.cursorRow();
  cursorCol_ = screen.cursorCol();
  cursorVisible_ = screen.cursorVisible();
  placeCursor();
  wnoutrefresh(stdscr);
  doupdate();
}

std::optional<uint16_t> TerminalView::readKey() {
  set_term(screen_);
  const int64_t now = steadyMs();
  // Take all that curses holds: keys it has buffered do not wake a poll of
  // the descriptor.
  for (;;) {
    wint_t ch = 0;
    const int kind = wget_wch(stdscr, &ch);
    if (kind == ERR) break;
    if (kind == KEY_CODE_YES) {
      if (ch == KEY_RESIZE) {
        repaintAll_ = true;
        continue;
      }
      while (auto k = decoder_.next(now)) keys_.push_back(*k);
      if (auto code = pcKeyFromCurses(static_cast<int>(ch))) keys_.push_back(*code);
    } else if (ch < 0x80) {
      const char byte = static_cast<char>(ch);
      decoder_.feed(std::string_view(&byte, 1), now);
    } else {
      while (auto k = decoder_.next(now)) keys_.push_back(*k);
      if (auto code = unicodeToCp437(static_cast<char32_t>(ch))) keys_.push_back(*code);
    }
  }
  while (auto k = decoder_.next(now)) keys_.push_back(*k);
  if (keys_.empty() && !keyboardGone_) {
    pollfd p{fileno(in_), POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
      keyboardGone_ = true;
  }
  if (keys_.empty()) return std::nullopt;
  const uint16_t code = keys_.front();
  keys_.pop_front();
  return code;
}

void TerminalView::suspend() {
  set_term(screen_);
  def_prog_mode();
  endwin();
}

void TerminalView::resume() {
  set_term(screen_);
  reset_prog_mode();
  // Whatever the shell left on the terminal is unknown: paint every cell.
  clearok(curscr, TRUE);
  for (size_t i = 0; i < last_.size(); ++i) drawCell(static_cast<int>(i), last_[i]);
  placeCursor();
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace

namespace {

// The controlling terminal's device number, from /proc/self/stat: a stat of
// /dev/tty shows /dev/tty itself, not the terminal behind it.
std::optional<dev_t> controllingTerminalDevice() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return std::nullopt;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  const char* p = std::strrchr(buf, ')');  // the command name may hold blanks
  int ttyNr = 0;
  char state = 0;
  int ppid = 0, pgrp = 0, session = 0;
  if (!p || std::sscanf(p + 1, " %c %d %d %d %d", &state, &ppid, &pgrp, &session, &ttyNr) != 5 ||
      ttyNr == 0) {
    return std::nullopt;
  }
  const unsigned major = (static_cast<unsigned>(ttyNr) >> 8) & 0xfff;
  const unsigned minor =
      (static_cast<unsigned>(ttyNr) & 0xff) | ((static_cast<unsigned>(ttyNr) >> 12) & 0xfff00);
  return makedev(major, minor);
}

bool isTerminalDevice(const struct stat& st) {
  const std::optional<dev_t> ctty = controllingTerminalDevice();
  return ctty && S_ISCHR(st.st_mode) && st.st_rdev == *ctty;
}

}  // namespace

bool isControllingTerminalFd(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return false;
  return isTerminalDevice(st);
}

bool isControllingTerminalPath(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  return isTerminalDevice(st);
}

std::unique_ptr<SysopTerminal> openSysopTerminal(int callerFd) {
  CallerEndpoints caller;
  if (callerFd >= 0) caller.fds.push_back(callerFd);
  return openSysopTerminal(caller);
}

std::unique_ptr<SysopTerminal> openSysopTerminal(const CallerEndpoints& caller) {
  for (int callerFd : caller.fds) {
    if (isControllingTerminalFd(callerFd)) return std::make_unique<HeadlessTerminal>();
  }
  for (const std::string& path : caller.devicePaths) {
    if (isControllingTerminalPath(path)) return std::make_unique<HeadlessTerminal>();
  }
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::make_unique<HeadlessTerminal>();
  if (auto view = TerminalView::open(fd)) return view;
  return std::make_unique<HeadlessTerminal>();
}

}  // namespace alms
