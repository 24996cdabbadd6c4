/*
 * Converts between bytes and the blank-separated hex of the test tables, one word per byte.
 */
#include "support/hex.h"

#include <sstream>
#include <stdexcept>

namespace quill::test {

std::string FromHex(std::string_view hex) {
  std::istringstream words{std::string(hex)};
  std::string bytes;
  for (std::string word; words >> word;) {
    // Checked first because std::stoi would accept words such as "+a" or "0x".
    if (word.size() != 2 || word.find_first_not_of("0123456789abcdefABCDEF") != word.npos) {
      throw std::invalid_argument("not a byte in hex: " + word);
    }
    bytes += static_cast<char>(std::stoi(word, nullptr, 16));
  }
  return bytes;
}

std::string ToHex(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // As a signed char, ff would shift to a negative index.
  for (unsigned char byte : bytes) {
    if (!hex.empty()) hex += ' ';
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

}  // namespace quill::test
