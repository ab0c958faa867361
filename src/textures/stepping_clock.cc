// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/stepping_clock.h"

namespace kv {

// Each reading hands out the stored time, then steps it, carrying upward until a field does not
// wrap.
SteppingClock::SteppingClock(const TimeOfDay& start) : next_(start) {}

TimeOfDay SteppingClock::Now() {
  const TimeOfDay now = next_;
  if (++next_.hundredths < 100) return now;
  next_.hundredths = 0;
  if (++next_.seconds < 60) return now;
  next_.seconds = 0;
  if (++next_.minutes < 60) return now;
  next_.minutes = 0;
  if (++next_.hours < 24) return now;
  // For a start within range, reached only from 23:59:59.99, the lower fields already zero.
  next_.hours = 0;
  return now;
}

}  // namespace kv
