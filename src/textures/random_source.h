// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_RANDOM_SOURCE_H_
#define KVELLAN6_TEXTURES_RANDOM_SOURCE_H_

#include <cstdint>

#include "base/clock.h"

namespace kv {

// The 24-bit linear congruential generator that draws the substitutes. Its
// constants and its mixing of the clock are the original tool's, so that a
// run at a given time of day draws what the original drew.
class RandomSource {
 public:
  static constexpr std::uint32_t kStartSeed = 327680;  // hex 050000
  static constexpr std::uint32_t kStateCount = 1u << 24;

  // A state other than the start one is for tests; it is taken modulo 2^24.
  explicit RandomSource(std::uint32_t randomSeed = kStartSeed);

  std::uint32_t randomSeed() const { return randomSeed_; }

  // Steps the generator and gives the new state, 0 to 16777215; the value
  // of the draw is that state / 16777216. Inline, as a level's draw steps
  // it some 800 times, in loops that redraw until a slot fits.
  std::uint32_t NextRandom() {
    randomSeed_ = static_cast<std::uint32_t>(
        (randomSeed_ * kMultiplier + kIncrement) % kStateCount);
    return randomSeed_;
  }

  // Mixes the time of day into bits 8 to 23 of the state; bits 0 to 7 stay,
  // so draws within one tick of the clock still differ.
  void ReseedFromClock(Clock& clock);

 private:
  static constexpr std::uint64_t kMultiplier = 16598013;  // hex FD43FD
  static constexpr std::uint64_t kIncrement = 12820163;   // hex C39EC3

  std::uint32_t randomSeed_;
};

// The whole number from 1 to last that a draw of state randomSeed stands
// for: floor(randomSeed * last / 2^24) + 1.
inline int DrawnSlot(std::uint32_t randomSeed, int last) {
  // Worked in whole numbers: the product of the draw's value and last, taken
  // in 32-bit floats, rounds up to the next whole number for some states.
  const std::uint64_t scaled =
      static_cast<std::uint64_t>(randomSeed) * static_cast<std::uint64_t>(last);
  return static_cast<int>(scaled >> 24) + 1;
}

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_RANDOM_SOURCE_H_
