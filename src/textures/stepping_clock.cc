// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/stepping_clock.h"

namespace kv {
namespace {

// Keeps the time of day as one count of hundredths, split into fields at each reading.
constexpr int kHundredthsPerDay = 24 * 60 * 60 * 100;

}  // namespace

SteppingClock::SteppingClock(const TimeOfDay& start)
    : hundredthsSinceMidnight_(
          ((start.hours * 60 + start.minutes) * 60 + start.seconds) * 100 +
          start.hundredths) {}

TimeOfDay SteppingClock::Now() {
  int left = hundredthsSinceMidnight_;
  hundredthsSinceMidnight_ = (hundredthsSinceMidnight_ + 1) % kHundredthsPerDay;
  TimeOfDay time;
  time.hundredths = left % 100;
  left /= 100;
  time.seconds = left % 60;
  left /= 60;
  time.minutes = left % 60;
  // Hours need no remainder: from a start within its ranges the count stays below 8640000, and
  // 8639999 gives 23.
  time.hours = left / 60;
  return time;
}

}  // namespace kv
