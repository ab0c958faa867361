// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/little_endian.h"

#include <string>

#include "base/fault.h"

namespace kv {

// The original went through hexadecimal text into a 32-bit float, exact only
// up to 16 MiB; the bytes are now put together directly, exact at any size.
std::uint32_t DecodeLittleEndian32(std::string_view field) {
  if (field.size() < 4) {
    throw Fault("a 32-bit field needs 4 bytes, not " +
                std::to_string(field.size()));
  }
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(field[i]);
  }
  return value;
}

std::int16_t DecodeLittleEndian16(std::string_view field) {
  if (field.size() < 2) {
    throw Fault("a 16-bit field needs 2 bytes, not " +
                std::to_string(field.size()));
  }
  return static_cast<std::int16_t>(static_cast<unsigned char>(field[0]) |
                                   static_cast<unsigned char>(field[1]) << 8);
}

}  // namespace kv
