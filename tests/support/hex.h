#pragma once

#include <string>
#include <string_view>

namespace quill::test {

// "0a 01 61" to the three bytes. Throws std::invalid_argument on anything but blank-separated
// pairs.
std::string FromHex(std::string_view hex);

// The reverse, in lower case.
std::string ToHex(std::string_view bytes);

}  // namespace quill::test
