// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/random_source.h"

#include <bit>
#include <cstdint>

namespace kv {

namespace {

constexpr std::uint32_t kClockBits = 0xFFFF00;  // the bits the clock sets

// The seconds since midnight, rounded once to a 32-bit float: the count of
// hundredths is below 2^24, so it converts exactly, and the float division
// is the only rounding.
float SecondsSinceMidnight(const TimeOfDay& time) {
  const int hundredths =
      ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 +
      time.hundredths;
  return static_cast<float>(hundredths) / 100.0f;
}

}  // namespace

RandomSource::RandomSource(std::uint32_t randomSeed)
    : randomSeed_(randomSeed % kStateCount) {}

void RandomSource::ReseedFromClock(Clock& clock) {
  // The original mixed in the upper half of the time widened to a double:
  // sign, exponent and the top twenty fraction bits, folded to sixteen.
  const double widened = SecondsSinceMidnight(clock.Now());
  const auto upper =
      static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(widened) >> 32);
  const std::uint32_t folded = (upper >> 16) ^ (upper & 0xFFFF);
  randomSeed_ = (randomSeed_ & ~kClockBits) | (folded << 8);
}

}  // namespace kv
