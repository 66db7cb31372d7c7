#pragma once
// Code page 437, the PC character set, as Unicode: what each byte of a cell
// looks like on a modern terminal (control codes as the PC's glyphs).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace alms {

char32_t cp437ToUnicode(uint8_t code);
// The CP437 byte that shows this code point, if there is one.
std::optional<uint8_t> unicodeToCp437(char32_t cp);
// UTF-8 text of CP437 bytes, for logs and test output.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace alms
