// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/clock.h"
#include "support/fixed_clock.h"

namespace kv {
namespace {

TEST(NextRandom, StepsTheGeneratorModulo2To24) {
  // seed' = (seed * FD43FD + C39EC3) mod 2^24, worked out by hand:
  struct Case {
    std::uint32_t seed;
    std::uint32_t next;
  };
  const Case cases[] = {
      // 0 * FD43FD + C39EC3 = C39EC3.
      {0x000000, 0xC39EC3},
      // 050000 * FD43FD: only 05 * FD = 4F1 reaches bits 16 to 23, giving
      // F10000; + C39EC3 = 1B49EC3, which wraps to B49EC3.
      {0x050000, 0xB49EC3},
      // FFFFFF is -1 modulo 2^24: C39EC3 - FD43FD = C65AC6 after the wrap.
      {0xFFFFFF, 0xC65AC6},
      // 58F500 * FD43FD = 58F5 * 43FD * 100 (mod 2^24): 22773 * 17405 =
      // 396364065, mod 65536 = 0921, so 092100; + C39EC3 = CCBFC3.
      {0x58F500, 0xCCBFC3},
  };
  for (const Case& c : cases) {
    RandomSource random(c.seed);
    EXPECT_EQ(random.NextRandom(), c.next) << std::hex << "from " << c.seed;
    EXPECT_EQ(random.randomSeed(), c.next);
  }
}

TEST(NextRandom, StartsFrom327680) {
  RandomSource random;
  EXPECT_EQ(random.randomSeed(), 327680u);
  EXPECT_EQ(random.NextRandom(), 0xB49EC3u);
}

TEST(ReseedFromClock, PutsTheFoldedTimeIntoBits8To23AndKeepsTheLowByte) {
  // The seconds since midnight, rounded once to a float and widened to a
  // double; the two halves of the double's upper 32 bits, xored:
  struct Case {
    TimeOfDay time;
    std::uint32_t folded;
  };
  const Case cases[] = {
      // Midnight is 0.0: all bits clear.
      {{0, 0, 0, 0}, 0x0000},
      // 43200.5 = 1010100011000000.1 in binary: exponent 15 (40E biased),
      // fraction bits 0101 0001 1000 0001, so the upper word is 40E51810;
      // 40E5 ^ 1810 = 58F5.
      {{12, 0, 0, 50}, 0x58F5},
      // 86399.99 lies between floats 1/128 apart: 86399.99 * 128 =
      // 11059198.72 rounds to 11059199, fraction 28BFFF, upper word
      // 40F517FF; 40F5 ^ 17FF = 570A.
      {{23, 59, 59, 99}, 0x570A},
      // 32768.03 lies between floats 1/256 apart: 32768.03 * 256 =
      // 8388615.68 rounds up to 8388616, fraction 000008, whose top bit
      // shows in the upper word 40E00001; 40E0 ^ 0001 = 40E1. Without the
      // rounding to float the fraction stays below 8 and this gives 40E0.
      {{9, 6, 8, 3}, 0x40E1},
      // 0.01 rounds to the float 3C23D70A, widened 3F847AE1 40000000;
      // 3F84 ^ 7AE1 = 4565.
      {{0, 0, 0, 1}, 0x4565},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed : {0x000000u, 0xFFFFFFu, 0x050000u, 0xABCDEFu}) {
      FixedClock clock(c.time);
      RandomSource random(seed);
      random.ReseedFromClock(clock);
      EXPECT_EQ(random.randomSeed(), (c.folded << 8) | (seed & 0xFF))
          << std::hex << "clock " << std::dec << c.time.hours << ":"
          << c.time.minutes << ":" << c.time.seconds << "." << c.time.hundredths
          << " seed " << std::hex << seed;
    }
  }
}

TEST(DrawnSlot, ScalesTheStateToOneToLastInWholeNumbers) {
  struct Case {
    std::uint32_t randomSeed;
    int last;
    int slot;
  };
  const Case cases[] = {
      {0x000000, 211, 1},
      // (2^24 - 1) * 211 / 2^24 = 211 - 211 / 2^24: the top state stays in.
      {0xFFFFFF, 211, 211},
      // 13418435 * 33 = 442808355, / 2^24 = 26.39.
      {0xCCBFC3, 33, 27},
      // 2^24 * 144 / 211 = 11449852.1: 11449853 * 211 = 144 * 2^24 - 121,
      // so r = 143 + 1. A 32-bit float product rounds 144 - 121 / 2^24 up
      // to 144 (floats near 144 lie 2^-16 apart) and would give 145.
      {11449853, 211, 144},
      // 10257160 * 211 = 129 * 2^24 - 104: r = 129, not 130.
      {10257160, 211, 129},
      // 2^23 * 2 / 2^24 = 1 exactly: r = 2.
      {0x800000, 2, 2},
      {0x7FFFFF, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawnSlot(c.randomSeed, c.last), c.slot)
        << c.randomSeed << " of " << c.last;
  }
}

}  // namespace
}  // namespace kv
