// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_SIDEDEF_RECORD_H_
#define KVELLAN6_WAD_SIDEDEF_RECORD_H_

#include <cstddef>

namespace kv {

// A texture name as the WAD stores it: 8 bytes, filled with NULs.
inline constexpr std::size_t kTextureNameWidth = 8;

// One side definition of a SIDEDEFS lump, as the DOOM WAD format lays it
// out: 30 bytes, numbers little-endian. The offsets are those of its fields
// from the record's first byte.
namespace sidedef {
inline constexpr std::size_t kSize = 30;
inline constexpr std::size_t kXOffset = 0;  // signed 16-bit
inline constexpr std::size_t kYOffset = 2;  // signed 16-bit
inline constexpr std::size_t kUpperTexture = 4;
inline constexpr std::size_t kLowerTexture = 12;
inline constexpr std::size_t kMiddleTexture = 20;
inline constexpr std::size_t kSector = 28;  // unsigned 16-bit
}  // namespace sidedef

}  // namespace kv

#endif  // KVELLAN6_WAD_SIDEDEF_RECORD_H_
