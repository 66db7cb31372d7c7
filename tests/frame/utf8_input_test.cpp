// Prompts answered by a caller whose line speaks UTF-8: characters beyond
// ASCII reach the answer as CP437, the caller's echo is UTF-8 and the local
// screen shows the CP437 cell as ever.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kept_line.h"
#include "platform/utf8_line.h"
#include "session_fixture.h"

namespace alms {
namespace {

class Utf8Input : public ::testing::Test, public test::SessionFixture {
 protected:
  std::string readLine() { return fw.input.getInput({.at = {1, 1}}, {}).text; }
  void speakUtf8() {
    fw.commandLine.utf8 = true;
    fw.serial.attach(alms::speakUtf8(std::make_unique<test::KeptLine>(caller)));
  }
};

TEST_F(Utf8Input, AnAccentedNameIsTakenAsCp437) {
  speakUtf8();
  caller.type("Jos\xc3\xa9 \xe2\x82\xac\xe2\x95\x94\r");
  EXPECT_EQ(readLine(), "Jos\x82 \xc9");
  EXPECT_NE(caller.sent.find("\xc3\xa9"), std::string::npos);
  EXPECT_NE(caller.sent.find("\xe2\x95\x94"), std::string::npos);
  EXPECT_EQ(caller.sent.find('\x82'), std::string::npos);
  EXPECT_EQ(local.screen().cell(1, 4).ch, 0x82);
  EXPECT_EQ(local.screen().cell(1, 6).ch, 0xC9);
}

TEST_F(Utf8Input, WithoutTheWordBytesBeyondAsciiStayIgnored) {
  caller.type("Jos\x82\xc3\xa9!\r");
  EXPECT_EQ(readLine(), "Jos!");
}

}  // namespace
}  // namespace alms
