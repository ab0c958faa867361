// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_LITTLE_ENDIAN_H_
#define KVELLAN6_WAD_LITTLE_ENDIAN_H_

#include <cstdint>
#include <string_view>

namespace kv {

// The unsigned number that the first four bytes of field store, least
// significant byte first, exactly. A field of fewer than four bytes is a
// Fault.
std::uint32_t DecodeLittleEndian32(std::string_view field);

// The signed number that the first two bytes of field store, least
// significant byte first, as the picture and texture formats store sizes
// and places. A field of fewer than two bytes is a Fault.
std::int16_t DecodeLittleEndian16(std::string_view field);

}  // namespace kv

#endif  // KVELLAN6_WAD_LITTLE_ENDIAN_H_
