// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/lump_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "base/ascii.h"

namespace kv {
namespace {

using namespace std::string_literals;

// The words as the engines read a name, byte by byte: up to the first NUL
// of at most 8 bytes, and for the key each letter in upper case.
std::uint64_t WordByBytes(std::string_view stored, bool upper) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < stored.size() && i < 8 && stored[i] != '\0';
       ++i) {
    const char c = upper ? UpperCaseAscii(stored[i]) : stored[i];
    word |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * i);
  }
  return word;
}

TEST(LumpNameKeyTest, ReadsANameUpToItsFirstNulInUpperCase) {
  EXPECT_EQ(LumpNameKey("e1m1"), LumpNameKey("E1M1\0\0\0\0"s));
  EXPECT_EQ(LumpNameKey("Door1\0xy"s), LumpNameKey("DOOR1"));
  EXPECT_NE(LumpNameKey("DOOR1"), LumpNameKey("DOOR2"));
  EXPECT_EQ(LumpNameKey("SIDEDEFSLONGER"), LumpNameKey("SIDEDEFS"));
  EXPECT_EQ(LumpNameKey(""), 0u);
  EXPECT_EQ(LumpNameKey("\0SIDEDEFS"s), 0u);
  EXPECT_EQ(NameWord("e1m1\0abc"s), NameWord("e1m1"));
  EXPECT_NE(NameWord("e1m1"), NameWord("E1M1"));
}

// Every byte value in every place, among bytes of every kind around it:
// the borrows and carries of a word taken whole must never reach a byte
// they do not belong to.
TEST(LumpNameKeyTest, ReadsEveryByteInEveryPlaceAsTheEnginesDo) {
  std::mt19937 random(1993);
  // Letters, their neighbours in the code, NULs and bytes past 127 come
  // often, where borrows and carries would show.
  const std::string around = "aAzZ`{@[\x7f\x80\xe1\xfa\x01"s + '\0';
  std::uniform_int_distribution<std::size_t> pick(0, around.size() - 1);
  std::uniform_int_distribution<int> anyByte(0, 255);
  for (int place = 0; place < 8; ++place) {
    for (int value = 0; value < 256; ++value) {
      for (int trial = 0; trial < 16; ++trial) {
        std::string stored(8, '\0');
        for (char& c : stored) {
          c = static_cast<char>(trial % 2 == 0 ? around[pick(random)]
                                               : anyByte(random));
        }
        stored[place] = static_cast<char>(value);
        ASSERT_EQ(NameWord(stored), WordByBytes(stored, false))
            << place << " " << value;
        ASSERT_EQ(LumpNameKey(stored), WordByBytes(stored, true))
            << place << " " << value;
      }
    }
  }
}

}  // namespace
}  // namespace kv
