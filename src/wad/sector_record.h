// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_SECTOR_RECORD_H_
#define KVELLAN6_WAD_SECTOR_RECORD_H_

#include <cstddef>

namespace kv {

// One sector of a SECTORS lump, as the DOOM WAD format lays it out: 26
// bytes, numbers little-endian. A flat's name is 8 bytes filled with NULs,
// as a texture's is (kTextureNameWidth). The offsets are those of its
// fields from the record's first byte.
namespace sector {
inline constexpr std::size_t kSize = 26;
inline constexpr std::size_t kFloorHeight = 0;    // signed 16-bit
inline constexpr std::size_t kCeilingHeight = 2;  // signed 16-bit
inline constexpr std::size_t kFloorFlat = 4;
inline constexpr std::size_t kCeilingFlat = 12;
inline constexpr std::size_t kLight = 20;    // signed 16-bit
inline constexpr std::size_t kSpecial = 22;  // 16 bits
inline constexpr std::size_t kTag = 24;      // signed 16-bit
// The floor's and the ceiling's name.
inline constexpr std::size_t kFlatFields = 2;
}  // namespace sector

}  // namespace kv

#endif  // KVELLAN6_WAD_SECTOR_RECORD_H_
