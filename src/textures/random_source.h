#ifndef KVELLAN6_TEXTURES_RANDOM_SOURCE_H_
#define KVELLAN6_TEXTURES_RANDOM_SOURCE_H_

#include <cstdint>

#include "platform/clock.h"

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
  // of the draw is that state / 16777216.
  std::uint32_t NextRandom();

  // Mixes the time of day into bits 8 to 23 of the state; bits 0 to 7 stay,
  // so draws within one tick of the clock still differ.
  void ReseedFromClock(Clock& clock);

 private:
  std::uint32_t randomSeed_;
};

// The whole number from 1 to last that a draw of state randomSeed stands
// for: floor(randomSeed * last / 2^24) + 1.
int DrawnSlot(std::uint32_t randomSeed, int last);

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_RANDOM_SOURCE_H_
