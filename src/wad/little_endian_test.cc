// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/little_endian.h"

#include <gtest/gtest.h>

#include <string>

#include "base/fault.h"

namespace kv {
namespace {

struct Pattern {
  std::string bytes;
  std::uint32_t value;
};

TEST(DecodeLittleEndian32, GivesEveryPatternItsExactUnsignedValue) {
  // Braces of single chars keep the NUL bytes in each string, so all four reach the decoder. The
  // 0x80 row depends on its cast to unsigned char: where char is signed, the plain byte would
  // widen to 0xFFFFFF80 instead of 128.
  const Pattern patterns[] = {
      {{'\x0C', '\x00', '\x00', '\x00'}, 12u},
      {{'\x00', '\x01', '\x00', '\x00'}, 256u},
      {{'\x00', '\x00', '\x01', '\x00'}, 65536u},
      {{'\x00', '\x00', '\x00', '\x01'}, 16777216u},
      // One past the last whole number a 32-bit float holds.
      {{'\x01', '\x00', '\x00', '\x01'}, 16777217u},
      {{'\x03', '\x00', '\x00', '\x01'}, 16777219u},
      {{'\x78', '\x56', '\x34', '\x12'}, 0x12345678u},
      {{'\x80', '\x00', '\x00', '\x00'}, 128u},
      {{'\xFF', '\xFF', '\xFF', '\xFF'}, 4294967295u},
      {{'\x00', '\x00', '\x00', '\x00'}, 0u},
  };
  for (const Pattern& p : patterns) {
    EXPECT_EQ(DecodeLittleEndian32(p.bytes), p.value) << p.value;
  }
}

TEST(DecodeLittleEndian32, ReadsOnlyTheFirstFourBytes) {
  // The length is given because a plain literal would end at its first NUL; the fifth byte, 0xFF,
  // must leave 12 unchanged.
  EXPECT_EQ(DecodeLittleEndian32(std::string("\x0C\x00\x00\x00\xFF", 5)), 12u);
}

TEST(DecodeLittleEndian32, FaultsOnAFieldShorterThanFourBytes) {
  // Sizes 0, 1 and 3; none of these literals holds a NUL, so each keeps its full length.
  for (const std::string field : {"", "\x0C", "\x0C\x01\x02"}) {
    EXPECT_THROW(DecodeLittleEndian32(field), Fault) << field.size();
  }
}

// Picture and texture sizes and places are signed: a patch may stand above
// or left of its texture.
TEST(DecodeLittleEndian16, GivesSignedValuesLowByteFirst) {
  EXPECT_EQ(DecodeLittleEndian16(std::string("\x40\x00", 2)), 64);
  EXPECT_EQ(DecodeLittleEndian16(std::string("\x00\x01\xFF", 3)), 256);
  // The bytes make 0xFFF8, or 65528, which as a signed 16-bit number is 65528 - 65536 = -8.
  EXPECT_EQ(DecodeLittleEndian16(std::string("\xF8\xFF", 2)), -8);
  EXPECT_EQ(DecodeLittleEndian16(std::string("\xFF\x7F", 2)), 32767);
  EXPECT_EQ(DecodeLittleEndian16(std::string("\x00\x80", 2)), -32768);
  EXPECT_THROW(DecodeLittleEndian16("\x01"), Fault);
}

}  // namespace
}  // namespace kv
