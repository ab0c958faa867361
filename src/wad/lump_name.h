// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_LUMP_NAME_H_
#define KVELLAN6_WAD_LUMP_NAME_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace kv {

// The engines look lump, patch and texture names up without regard to case
// and up to the first NUL of at most 8 bytes. These give a stored name in
// the form that compares so.

// As the rest of the job holds texture names: upper case, NUL-filled to 8.
inline std::string TextureNameOf(std::string_view stored) {
  stored = stored.substr(0, 8);
  std::string name = UpperCaseAscii(stored.substr(0, stored.find('\0')));
  name.resize(8, '\0');
  return name;
}

// The same as one word, for searching a directory of thousands of entries
// with no string made: the bytes of TextureNameOf, the first one lowest.
inline std::uint64_t LumpNameKey(std::string_view stored) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < stored.size() && i < 8 && stored[i] != '\0';
       ++i) {
    key |= std::uint64_t{static_cast<unsigned char>(UpperCaseAscii(stored[i]))}
           << (8 * i);
  }
  return key;
}

}  // namespace kv

#endif  // KVELLAN6_WAD_LUMP_NAME_H_
