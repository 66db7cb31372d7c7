/*
 * Without a terminal the console has no keyboard descriptor and no keys, yet ESC [ 2 ; 3 f still
 * places "hi" at cell 2,3 of its screen. With a HeadlessTerminal, keys pushed into it come out
 * first in, first out.
 */
#include "platform/local_console.h"

#include <gtest/gtest.h>

namespace alms {
namespace {

TEST(LocalConsole, WithoutATerminalIsHeadless) {
  LocalConsole console(nullptr);
  EXPECT_EQ(console.keyboardFd(), -1);
  EXPECT_EQ(console.readKey(), std::nullopt);
  console.writeDevice("\x1b[2;3fhi");
  console.refresh();
  EXPECT_EQ(console.screen().cell(2, 3).ch, 'h');
}

TEST(LocalConsole, KeysPushedIntoTheHeadlessTerminalComeOutInOrder) {
  auto terminal = std::make_unique<HeadlessTerminal>();
  // The raw pointer stays valid after the move, since the console then owns the same object.
  HeadlessTerminal* keys = terminal.get();
  LocalConsole console(std::move(terminal));
  keys->pushKey(0x3D00);
  keys->pushKey('y');
  EXPECT_EQ(console.readKey(), 0x3D00);
  EXPECT_EQ(console.readKey(), 'y');
  EXPECT_EQ(console.readKey(), std::nullopt);
}

}  // namespace
}  // namespace alms
