#include "frame/input.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/basic_text.h"
#include "frame/carrier_loss.h"
#include "frame/console.h"
#include "frame/output.h"
#include "frame/session_end.h"
#include "platform/caller_line.h"

namespace alms {
namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int kLastCol = 80;
constexpr int kDefaultTimeout = 300;
constexpr int kAnsiBurst = 4096;  // bytes the ANSI check reads between looks at its deadline
// Output the caller's line has not taken for this long means the caller is
// gone; a goodbye the caller does not read is given up sooner.
constexpr int64_t kSendStallMs = 60000, kEndingStallMs = 3000;
constexpr size_t kKeptKeyCap = 16;
constexpr uint16_t kF5 = 0x3F00, kF10 = 0x4400;

// While the line cannot send, keys that write to the caller wait for it;
// the rest change only the local screen or end the session.
bool writesToCaller(uint16_t code) { return code < 256 || code == kF5 || code == kF10; }
constexpr uint8_t kBackspace = 8, kDelete = 127, kEnter = 13, kEscape = 27;

// Most of today's terminals send DEL (127) for their Backspace key.
bool erases(uint8_t byte) { return byte == kBackspace || byte == kDelete; }

// The port is re-opened while the caller has been idle this long: a modem
// that lost its settings gets them back before the time-out.
bool inReopenWindow(int32_t idle) {
  return (idle >= 50 && idle <= 55) || (idle >= 110 && idle <= 115);
}

// A local key as key text: its character, or byte 0 and the scan code.
std::string keyTextFor(uint16_t code) {
  if (code < 256) return std::string(1, static_cast<char>(code));
  return std::string{'\0', static_cast<char>(code >> 8)};
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line;
  return all;
}

}  // namespace

int32_t Input::secondsOfDay() const { return alms::secondsOfDay(clock_.now()); }

int32_t Input::secondsBetween(int32_t from, int32_t to) {
  const int32_t diff = to - from;
  return diff < 0 ? diff + kSecondsPerDay : diff;
}

uint16_t Input::keyCode(std::string_view keyText) {
  const unsigned first = keyText.size() > 0 ? static_cast<uint8_t>(keyText[0]) : 0;
  const unsigned second = keyText.size() > 1 ? static_cast<uint8_t>(keyText[1]) : 0;
  return static_cast<uint16_t>(first + 256 * second);
}

Answer Input::getInput(const Prompt& prompt, const AnswerRules& rules) {
  return read(prompt, rules, false);
}

Answer Input::getAnswer(const Prompt& prompt, const AnswerRules& rules) {
  return read(prompt, rules, true);
}

// One prompt's whole key handling (typing, erasing, the sysop's keys, the
// time limits) reads best as the one loop it is.
// NOLINTNEXTLINE(readability-function-size)
Answer Input::read(const Prompt& prompt, const AnswerRules& rules, bool untilAnswered) {
  const CallerSession& s = session_;
  Output& out = output_;
  const TextStyle promptStyle{
      .fg = prompt.colour.fg, .bg = prompt.colour.bg, .colourCodes = ColourCodes::on};
  // What the caller types is shown as typed, colour codes and all.
  const TextStyle echoStyle{
      .fg = rules.echo.fg, .bg = rules.echo.bg, .colourCodes = ColourCodes::echoed};

  local_.screen().showCursor(true);
  std::string text;
  int32_t start = secondsOfDay();
  lastKeyTime_ = start;
  // No cap on the count: the caller types at line speed and the session's
  // time limits bound how long a line can grow.
  std::vector<std::string> wrapped;
  size_t wrappedLength = 0;
  const int startCol = out.cursor().col;
  out.putText(prompt.text, promptStyle, prompt.at);

  const auto finish = [&] {
    if (rules.lineEnd) out.newLines(1);
    if (!wrapped.empty()) text = joined(wrapped) + text;
    return Answer{std::move(text), false};
  };
  const auto eraseLast = [&] {
    if (!text.empty()) {
      text.pop_back();
      int newRow = out.cursor().row, newCol = out.cursor().col - 1;
      if (newCol < 1) {
        newCol = newRow > 1 ? kLastCol : 1;
        if (newRow > 1) --newRow;
      }
      TextScreen& screen = local_.screen();
      screen.setCell(newRow, newCol, Cell{' ', screen.attribute()});
      out.moveLocalCursor(newRow, newCol);
      out.setCursor({newRow, newCol});
      out.sendToCaller("\b \b");
    }
    if (text.empty() && !wrapped.empty()) {
      text = wrapped.back();
      wrapped.pop_back();
      wrappedLength -= text.size();
      const int length = static_cast<int>(text.size());
      const int row = out.cursor().row;
      out.setCursor({row > 1 ? row - 1 : 1, wrapped.empty() ? startCol + length : length + 1});
      out.putText("", TextStyle::of(rules.echo), out.cursor());
    }
  };
  const auto reachedMax = [&] {
    return rules.maxLength > 0 &&
           wrappedLength + text.size() >= static_cast<size_t>(rules.maxLength);
  };

  int32_t previousPass = -1;
  for (;;) {
    watchSession(lastKeyTime_);
    const int32_t now = secondsOfDay();
    statusTick(now, previousPass);
    previousPass = now;

    // A hang-up or termination signal ends a local session the same way (it
    // has no line to report it).
    if (carrier_.seen()) carrier_.endSession();
    const uint8_t callerByte = !s.localOnly ? serial_.readChar() : 0;
    const std::optional<uint16_t> localKey = nextLocalKey();
    const std::string keyText = localKey ? keyTextFor(*localKey) : std::string();
    const uint8_t localChar = keyText.size() == 1 ? static_cast<uint8_t>(keyText[0]) : 0;

    if (erases(callerByte) || erases(localChar)) {
      eraseLast();
    } else if (callerByte == kEnter || localChar == kEnter) {
      return finish();
    } else if (callerByte >= 32 || localChar >= 32) {
      // A key typed on the local keyboard wins over the caller's byte.
      const uint8_t ch = localChar >= 32 ? localChar : callerByte;
      // Beyond ASCII only from a UTF-8 caller, whose bytes are checked characters.
      if (ch < 128 || commandLine_.utf8) {
        lastKeyTime_ = secondsOfDay();
        if (reachedMax() && !rules.autoEnter) {
          out.sendToCaller("\a");
        } else {
          if (rules.echoed) out.putText(std::string(1, static_cast<char>(ch)), echoStyle);
          text += static_cast<char>(ch);
          const size_t space = text.rfind(' ');
          if (rules.echoed && out.cursor().col >= kLastCol && space != std::string::npos) {
            std::string rest = text.substr(space + 1);
            wrapped.push_back(text.substr(0, space + 1));
            wrappedLength += wrapped.back().size();
            const int back = out.cursor().col - static_cast<int>(rest.size());
            out.setCursor({out.cursor().row, back < 1 ? 1 : back});
            out.putLine(std::string(rest.size(), ' '), echoStyle);
            out.putText(rest, echoStyle);
            text = std::move(rest);
          }
          if (rules.autoEnter && reachedMax()) return finish();
        }
      }
    }

    if (localKey) {
      lastKeyTime_ = secondsOfDay();
      lastKeyCode_ = keyCode(keyText);
      if (lastKeyCode_ == kEscape && chatting_) return Answer{"\x1b", false};
      const int32_t before = secondsOfDay();
      console_.handleSysopKey(lastKeyCode_);
      if (untilAnswered) start = (start + secondsBetween(before, secondsOfDay())) % kSecondsPerDay;
    }

    if (rules.timeLimit != 0 && secondsBetween(start, secondsOfDay()) >
                                    std::llabs(static_cast<long long>(rules.timeLimit))) {
      if (!untilAnswered) return Answer{{}, true};
      // The caller's idle time runs on, so the keyboard time-out still ends
      // a silent caller.
      while (!text.empty() || !wrapped.empty()) eraseLast();
      if (prompt.at != Position{}) out.putText(prompt.text, promptStyle, prompt.at);
      start = secondsOfDay();
    }

    // Nothing came in: sleep until a byte, a key or the next deadline. A NUL
    // from the caller reads as nothing, so bytes the line holds are asked for.
    const bool callerWaiting = !s.localOnly && serial_.charAvailable();
    if (callerByte == 0 && !localKey && !callerWaiting) {
      serial_.waitForInput(waiter_, local_.keyboardFd(), msToNextDeadline(start, rules.timeLimit));
    } else {
      serial_.paceInput(waiter_, local_.keyboardFd());
    }
  }
}

void Input::statusTick(int32_t now, int32_t previousPass) {
  const int32_t mark = now / 30;
  if (mark == lastStatusMark_) return;
  // A pass that came late past the mark still draws it, once.
  const bool markPassed = previousPass >= 0 && previousPass / 30 != mark;
  if (now % 30 != 0 && !markPassed) return;
  lastStatusMark_ = mark;
  console_.refreshStatus();
}

// Every deadline of a pass (the 30-second mark, the keyboard time-out, the
// input's time limit) falls on a whole second of the clock, so the next
// whole second is always the nearest one.
int64_t Input::msToNextDeadline(int32_t start, int32_t timeLimit) {
  const CallerSession& s = session_;
  const int32_t now = secondsOfDay();
  const int32_t idle = secondsBetween(lastKeyTime_, now);
  const int32_t keyboardTimeout =
      live_.keyboardTimeout < 60 ? kDefaultTimeout : live_.keyboardTimeout;
  int32_t seconds = 30 - now % 30;
  const auto atIdle = [&](int32_t idleMark) {
    if (idle < idleMark) seconds = std::min(seconds, idleMark - idle);
  };
  atIdle(keyboardTimeout + 1);
  if (!s.localOnly) {
    if (inReopenWindow(idle)) seconds = 1;
    atIdle(50);
    atIdle(110);
  }
  if (timeLimit != 0) {
    const int64_t limit = std::llabs(static_cast<long long>(timeLimit));
    const int64_t elapsed = secondsBetween(start, now);
    if (elapsed <= limit)
      seconds = static_cast<int32_t>(std::min<int64_t>(seconds, limit + 1 - elapsed));
  }
  if (seconds < 1) seconds = 1;
  return msToNextSecond() + 1000 * static_cast<int64_t>(seconds - 1);
}

int64_t Input::msToNextSecond() {
  const int32_t second = secondsOfDay();
  const int64_t nowMs = clock_.monotonicMs();
  if (second != seenSecond_) {
    const int64_t sinceLast = nowMs - secondStartMs_;
    // Keep the phase when the next second came on time, so waits do not drift.
    if (seenSecond_ >= 0 && sinceLast >= 1000 && sinceLast < 1100) {
      secondStartMs_ += 1000;
    } else {
      secondStartMs_ = nowMs;
    }
    seenSecond_ = second;
  }
  int64_t ms = secondStartMs_ + 1000 - nowMs;
  if (ms < 1) {
    // The clock did not tick when expected: wait a whole second from here.
    secondStartMs_ = nowMs;
    ms = 1000;
  }
  return ms;
}

void Input::watchSession(int32_t& lastKeyTime) {
  CallerSession& s = session_;
  Output& out = output_;
  const int32_t now = secondsOfDay();
  if (lastKeyTime < 1) lastKeyTime = now;
  const int32_t idle = secondsBetween(lastKeyTime, now);

  if (live_.keyboardTimeout < 60) live_.keyboardTimeout = kDefaultTimeout;
  if (idle > live_.keyboardTimeout) {
    const int timeout = live_.keyboardTimeout;
    out.newLines(2);
    out.putLine("Keyboard timeout after" + signedNumber(timeout / 60) + "." +
                    plainNumber((timeout % 60) * 100 / 60) + " minutes . . .",
                {.fg = 12, .beep = true, .centre = true});
    delaySeconds(clock_, 3);
    ending_.endSession(SessionEnd::Mode::goodbye);
  }
  if (s.minutesLeftNow < 2) {
    out.newLines(1);
    out.putLine("Sorry, but your time has expired!", {.fg = 12, .beep = true, .centre = true});
    ending_.endSession(SessionEnd::Mode::goodbye);
  }
  out.moveLocalCursor(out.cursor().row, out.cursor().col);
  // Not in the middle of a send: the line stays as it is until it is done.
  if (!s.localOnly && !watchingSend_ && inReopenWindow(idle)) reopenPort();
}

std::optional<uint16_t> Input::nextLocalKey() {
  if (keptKeys_.empty()) return local_.readKey();
  const uint16_t key = keptKeys_.front();
  keptKeys_.pop_front();
  return key;
}

bool Input::waitToSend(int writeFd, uint64_t bytesAccepted) {
  const int64_t nowMs = clock_.monotonicMs();
  if (sendStallStartMs_ < 0 || bytesAccepted != sendAccepted_) {
    sendAccepted_ = bytesAccepted;
    sendStallStartMs_ = nowMs;
  }
  const bool ending = ending_.ending();
  const int64_t left = (ending ? kEndingStallMs : kSendStallMs) - (nowMs - sendStallStartMs_);
  if (left <= 0 || hangupSeen()) {
    sendStallStartMs_ = -1;
    return false;
  }
  // A send made by the watch itself (a time-out's message, the goodbye)
  // only waits: the watch is already running further up.
  if (ending || watchingSend_) {
    waiter_.waitToWrite(writeFd, -1, std::min<int64_t>(left, 1000));
    return true;
  }
  struct Watching {
    bool& flag;
    explicit Watching(bool& f) : flag(f) { flag = true; }
    ~Watching() { flag = false; }
  } watching(watchingSend_);

  watchSession(lastKeyTime_);
  const int32_t now = secondsOfDay();
  statusTick(now, sendPass_);
  sendPass_ = now;
  if (const std::optional<uint16_t> key = local_.readKey()) {
    lastKeyTime_ = secondsOfDay();
    if (!writesToCaller(*key)) {
      lastKeyCode_ = *key;
      console_.handleSysopKey(*key);
    } else if (keptKeys_.size() < kKeptKeyCap) {
      keptKeys_.push_back(*key);
    }
  }
  waiter_.waitToWrite(writeFd, local_.keyboardFd(), std::min(left, msToNextSecond()));
  return true;
}

void Input::reopenPort() {
  serial_.armCarrierEvent(false);
  serial_.releaseForReopen();
  delaySeconds(clock_, 2);
  reopenLine_();
  if (serial_.carrierLost()) carrier_.endSession();
  serial_.armCarrierEvent(true);
  session_.localOnly = false;
}

void Input::detectAnsi() {
  CallerSession& s = session_;
  if (s.localOnly) {
    s.ansiMode = true;
    return;
  }
  SerialService& serial = serial_;
  serial.flushInput();
  output_.sendToCaller(" ");
  output_.sendToCaller("\x1b[6n");
  // The answer is awaited for two seconds; its "[" settles the question and
  // its final "R" ends the wait early. The rest of the report is discarded
  // whole, so none of it reaches the caller's first answer.
  const int64_t deadline = clock_.monotonicMs() + delaySecondsMs(2);
  bool answered = false;
  for (;;) {
    // Checked before the bytes are taken: looking at the carrier may read
    // ahead into the line's buffer, where the wait below cannot see it.
    const bool lost = serial.carrierLost() || hangupSeen();
    // A burst at a time, so a caller who never stops sending cannot hold
    // the check past its deadline.
    for (int n = 0; n < kAnsiBurst && serial.charAvailable(); ++n) {
      const uint8_t byte = serial.readChar();
      if (!answered && byte == '[') {
        answered = true;
        s.ansiMode = true;
      } else if (answered && byte == 'R') {
        serial.flushInput();
        return;
      }
    }
    carrier_.takeEvent();
    const int64_t left = deadline - clock_.monotonicMs();
    if (left <= 0 || lost) {
      serial.flushInput();
      return;
    }
    serial.waitForInput(waiter_, -1, left);
  }
}

Answer Input::enterPrompt(std::string_view ansiText, std::string_view plainText) {
  Output& out = output_;
  const bool ansi = session_.ansiMode;
  if (out.cursor().row == 23) {
    out.newLines(1);
  } else {
    out.clearToEol({23, 1}, 0);
  }
  const Position kept = out.cursor();
  if (ansi) {
    out.putText(ansiText, {.fg = 12, .centre = true, .colourCodes = ColourCodes::on}, {23, 1});
  } else {
    if (out.cursor().row < 23) out.newLines(1);
    out.putLine(plainText, {.fg = 15});
  }
  Answer answer =
      getInput({}, {.maxLength = 1, .autoEnter = true, .echoed = false, .lineEnd = false});
  if (ansi) {
    out.clearToEol({23, 1}, 0);
    out.setCursor(kept);
    out.moveLocalCursor(kept.row, kept.col);
  }
  return answer;
}

Answer Input::pressEnter() {
  return enterPrompt(" Press (%}ENTER}) to Continue ",
                     std::string(27, ' ') + " Press (ENTER) to Continue ");
}

Answer Input::pressEnterOrExit() {
  return enterPrompt(" Press (%}ENTER}) to Continue or (%}E}) to Exit ",
                     std::string(20, ' ') + "Press (ENTER) to Continue or (E) to Exit");
}

}  // namespace alms
