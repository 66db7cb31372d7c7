#pragma once
// Letter case of byte text: a-z and A-Z only, every other byte (code page
// 437's accented letters included) unchanged, whatever the locale.
#include <string>
#include <string_view>

namespace alms {

std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);

}  // namespace alms
