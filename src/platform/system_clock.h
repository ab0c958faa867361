// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PLATFORM_SYSTEM_CLOCK_H_
#define KVELLAN6_PLATFORM_SYSTEM_CLOCK_H_

#include "base/clock.h"

namespace kv {

// The real clock: local time, hundredths from the sub-second part. A run
// reads it once, where its draws start.
class SystemClock : public Clock {
 public:
  TimeOfDay Now() override;
};

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_SYSTEM_CLOCK_H_
