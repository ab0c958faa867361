// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_LUMP_NAME_H_
#define KVELLAN6_WAD_LUMP_NAME_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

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

// A stored name's first 8 bytes as one word, the first byte lowest, with
// every byte from its first NUL on cleared: the name as the game reads it,
// in its own case, compared whole in one step. A directory of thousands of
// entries is sorted so, with no string made.
constexpr std::uint64_t NameWord(std::string_view stored) {
  std::uint64_t word = 0;
  if (!std::is_constant_evaluated() && stored.size() >= 8 &&
      std::endian::native == std::endian::little) {
    std::memcpy(&word, stored.data(), 8);  // one load, where the bytes allow
  } else {
    const std::size_t n = stored.size() < 8 ? stored.size() : 8;
    for (std::size_t i = 0; i < n; ++i) {
      word |= std::uint64_t{static_cast<unsigned char>(stored[i])} << (8 * i);
    }
  }
  // The lowest byte that is 0 is the first NUL: its top bit is the lowest
  // one set here (a byte above it may be taken for another by the borrow,
  // which does not matter).
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kTops = 0x8080808080808080u;
  const std::uint64_t zeros = (word - kOnes) & ~word & kTops;
  if (zeros == 0) return word;
  const std::uint64_t firstNul = zeros & (~zeros + 1);
  return word & ((firstNul >> 7) - 1);
}

// Every byte of a to z of the word in upper case, and nothing else, all
// eight at once: a byte is one of them when, its top bit clear, it lies at
// or past 'a' and not past 'z', each found by an add that carries into the
// top bit.
constexpr std::uint64_t UpperCaseWord(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  constexpr std::uint64_t kTops = 0x8080808080808080u;
  const std::uint64_t low = word & kLow7;
  const std::uint64_t fromA = low + 0x1F1F1F1F1F1F1F1Fu;  // 0x80 - 'a'
  const std::uint64_t pastZ = low + 0x0505050505050505u;  // 0x80 - 'z' - 1
  const std::uint64_t letters = fromA & ~pastZ & ~word & kTops;
  return word ^ (letters >> 2);  // 0x20, the bit of the small letters
}

// The same as one word, for searching a directory of thousands of entries
// with no string made: the bytes of TextureNameOf, the first one lowest,
// and 0 for a name that is empty up to its first NUL.
constexpr std::uint64_t LumpNameKey(std::string_view stored) {
  return UpperCaseWord(NameWord(stored));
}

}  // namespace kv

#endif  // KVELLAN6_WAD_LUMP_NAME_H_
