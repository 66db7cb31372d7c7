// Arbitrary bytes written to the local console device. The cursor must stay
// on the screen, and the stream must mean the same whether it arrives in
// one write or is cut in two anywhere, as a pipe or a caller's line cuts it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ansi_console.h"
#include "platform/text_screen.h"

namespace {

using namespace alms;

void expectOnScreen(const TextScreen& screen) {
  if (screen.cursorRow() < 1 || screen.cursorRow() > TextScreen::kRows) std::abort();
  if (screen.cursorCol() < 1 || screen.cursorCol() > TextScreen::kCols) std::abort();
}

// The status rows are kept out of the window normally; the sysop can widen it.
void prepare(TextScreen& screen, bool widened) {
  if (widened) screen.setWindow(1, TextScreen::kRows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  if (in.size() < 2) return 0;
  // The first byte picks the window, the second where the stream is cut.
  const bool widened = (static_cast<unsigned char>(in[0]) & 1) != 0;
  const std::size_t cutByte = static_cast<unsigned char>(in[1]);
  in.remove_prefix(2);
  const std::size_t cut = in.empty() ? 0 : cutByte * 257 % (in.size() + 1);

  TextScreen whole;
  prepare(whole, widened);
  AnsiConsole wholeConsole(whole);
  wholeConsole.write(in);
  expectOnScreen(whole);

  TextScreen split;
  prepare(split, widened);
  AnsiConsole splitConsole(split);
  splitConsole.write(in.substr(0, cut));
  expectOnScreen(split);
  splitConsole.write(in.substr(cut));
  expectOnScreen(split);

  if (whole.cells() != split.cells()) std::abort();
  if (whole.cursorRow() != split.cursorRow() || whole.cursorCol() != split.cursorCol())
    std::abort();
  if (whole.attribute() != split.attribute()) std::abort();
  return 0;
}
