// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PLATFORM_SYSTEM_CLOCK_H_
#define KVELLAN6_PLATFORM_SYSTEM_CLOCK_H_

#include "textures/clock.h"

namespace kv {

// The real clock: local time, hundredths from the sub-second part.
class SystemClock : public Clock {
 public:
  TimeOfDay Now() override;

 private:
  // The local time of the last second converted, kept because the draw
  // reads the clock before every slot, mostly within one second, and the
  // conversion costs far more than the reading.
  long long convertedSecond_ = -1;
  TimeOfDay convertedTime_;
};

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_SYSTEM_CLOCK_H_
