// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_BASE_ASCII_H_
#define KVELLAN6_BASE_ASCII_H_

#include <string>
#include <string_view>

namespace kv {

// Letters a to z turned to upper case, and nothing else: DOS upper-cased a
// command tail this way, and the game compares texture names so. Bytes
// above 127 are left alone whatever the locale.
inline char UpperCaseAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperCaseAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCaseAscii(c);
  return upper;
}

}  // namespace kv

#endif  // KVELLAN6_BASE_ASCII_H_
