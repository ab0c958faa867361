// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_BASE_CLOCK_H_
#define KVELLAN6_BASE_CLOCK_H_

namespace kv {

// The local time of day, as a PC's clock gives it: where a run's draws
// start, as --seed gives it and the summary names it.
struct TimeOfDay {
  int hours = 0;       // 0-23
  int minutes = 0;     // 0-59
  int seconds = 0;     // 0-59
  int hundredths = 0;  // 0-99
};

// The clock the random draw reads before every name. Abstract so that tests
// can set the time; the program's real one is SystemClock
// (platform/system_clock.h), which so links nothing of the draw.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() = 0;
};

}  // namespace kv

#endif  // KVELLAN6_BASE_CLOCK_H_
