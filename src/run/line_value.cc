// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/line_value.h"

namespace kv {

// Copies the value byte by byte, so that a tab becomes \x09 and a backslash \x5C.
std::string LineValue(std::string_view value) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : value) {
    // Where char is signed, a byte from 0x80 up would be negative and pass for one below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || byte == '\\') {
      text.append("\\x").push_back(kHex[byte >> 4]);
      text.push_back(kHex[byte & 0xF]);
    } else {
      text.push_back(c);
    }
  }
  return text;
}

}  // namespace kv
