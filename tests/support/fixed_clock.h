// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_FIXED_CLOCK_H_
#define KVELLAN6_TESTS_SUPPORT_FIXED_CLOCK_H_

#include "base/clock.h"

namespace kv {

// A clock that tests set: it reads the time it was given and, if asked,
// moves on by a fixed step after every reading, wrapping at midnight.
class FixedClock : public Clock {
 public:
  explicit FixedClock(TimeOfDay t = {});
  void Set(TimeOfDay t);
  // Every later reading returns the time, then moves it on by hundredths.
  void AdvanceEachReading(int hundredths);
  TimeOfDay Now() override;

 private:
  TimeOfDay time_;
  int step_ = 0;
};

}  // namespace kv

#endif  // KVELLAN6_TESTS_SUPPORT_FIXED_CLOCK_H_
