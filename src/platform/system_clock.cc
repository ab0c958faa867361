// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/system_clock.h"

#include <sys/time.h>

#include <algorithm>
#include <ctime>

#include "base/fault.h"

namespace kv {

TimeOfDay SystemClock::Now() {
  timeval now{};
  if (gettimeofday(&now, nullptr) != 0) throw Fault("cannot read the clock");
  std::tm local{};
  if (localtime_r(&now.tv_sec, &local) == nullptr) {
    throw Fault("cannot convert the clock to local time");
  }
  // A leap second, which a time zone that counts them gives as second 60,
  // reads as the second before it: a time of day has seconds 0 to 59.
  return {local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
          static_cast<int>(now.tv_usec / 10000)};
}

}  // namespace kv
