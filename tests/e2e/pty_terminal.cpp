/*
 * A pseudo-terminal pair whose master side feeds a libvterm screen and a log of every byte
 * received. pump drains the master into both, writes the screen's replies back, and sets ended_
 * while no process holds the slave, which makes pollFd hide the master. type writes keys to the
 * master until they are all taken or it is closed. row, screenText, charAt and foregroundAt read
 * the screen with 1-based rows and columns.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <stdexcept>

namespace alms::e2e {

PtyTerminal::PtyTerminal(int rows, int cols) : rows_(rows), cols_(cols) {
  char name[128] = {};
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (openpty(&master_, &slave_, name, nullptr, &ws) != 0) throw std::runtime_error("openpty");
  slavePath_ = name;
  // Non-blocking, so pump stops at EAGAIN once the master is drained instead of waiting.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Kept out of the child, so closing this copy in hangUp is what ends the line.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  vt_ = vterm_new(rows, cols);
  // Off by default: each byte is one character.
  vterm_set_utf8(vt_, 0);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
  if (vt_) vterm_free(vt_);
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void PtyTerminal::closeSlave() {
  if (slave_ >= 0) close(slave_);
  slave_ = -1;
}

void PtyTerminal::hangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

bool PtyTerminal::pump() {
  if (master_ < 0) return false;
  char buf[4096];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      // Output means some process has the slave open again.
      ended_ = false;
      received_.append(buf, static_cast<size_t>(n));
      vterm_input_write(vt_, buf, static_cast<size_t>(n));
      char reply[256];
      size_t r;
      while ((r = vterm_output_read(vt_, reply, sizeof reply)) > 0) {
        // Replies such as a cursor-position report go back to the program; a failed write drops
        // the rest.
        if (write(master_, reply, r) < 0) break;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      ended_ = false;
      return true;
    }
    // EOF or EIO: no process has the slave open at the moment (it may be
    // opened again, as the door opens /dev/tty after start).
    ended_ = true;
    return false;
  }
}

void PtyTerminal::type(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size() && master_ >= 0) {
    // Retries on EINTR and EAGAIN; any other error, or a master closed by hangUp, stops with the
    // rest unsent.
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      break;
    }
  }
}

void PtyTerminal::setUtf8(bool on) { vterm_set_utf8(vt_, on ? 1 : 0); }

char32_t PtyTerminal::charAt(int r, int c) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
  // libvterm leaves an empty cell's first character 0.
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

std::string PtyTerminal::row(int r) const {
  std::string text;
  for (int c = 0; c < cols_; ++c) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
    uint32_t ch = cell.chars[0];
    // Anything past ASCII shows as '?'.
    text += (ch == 0) ? ' ' : (ch < 128 ? static_cast<char>(ch) : '?');
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string PtyTerminal::screenText() const {
  std::string all;
  for (int r = 1; r <= rows_; ++r) all += row(r) + "\n";
  return all;
}

int PtyTerminal::foregroundAt(int r, int c) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return -1;
  // Bold adds 8, so bold red (index 1) reads 9; a colour given in any other form returns -2.
  if (VTERM_COLOR_IS_INDEXED(&cell.fg)) return cell.fg.indexed.idx + (cell.attrs.bold ? 8 : 0);
  return -2;
}

}  // namespace alms::e2e
