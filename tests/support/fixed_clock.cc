// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/fixed_clock.h"

namespace kv {
namespace {

// Turns a time of day into hundredths of a second since midnight and back, so that a step can be
// added as one integer.
constexpr long kHundredthsPerDay = 24L * 60 * 60 * 100;

long InHundredths(const TimeOfDay& t) {
  return ((t.hours * 60L + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
}

TimeOfDay FromHundredths(long total) {
  total %= kHundredthsPerDay;
  // The remainder of a negative total is negative: one hundredth before midnight gives -1, which
  // becomes 8639999, or 23:59:59.99.
  if (total < 0) total += kHundredthsPerDay;
  TimeOfDay t;
  t.hundredths = static_cast<int>(total % 100);
  total /= 100;
  t.seconds = static_cast<int>(total % 60);
  total /= 60;
  t.minutes = static_cast<int>(total % 60);
  t.hours = static_cast<int>(total / 60);
  return t;
}

}  // namespace

FixedClock::FixedClock(TimeOfDay t) : time_(t) {}

void FixedClock::Set(TimeOfDay t) { time_ = t; }

void FixedClock::AdvanceEachReading(int hundredths) { step_ = hundredths; }

TimeOfDay FixedClock::Now() {
  TimeOfDay reading = time_;
  if (step_ != 0) time_ = FromHundredths(InHundredths(time_) + step_);
  return reading;
}

}  // namespace kv
