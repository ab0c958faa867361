// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/system_clock.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <ctime>

namespace kv {
namespace {

// Hundredths since midnight, local time, the way the draw counts them.
long long HundredthsOf(const TimeOfDay& time) {
  return ((time.hours * 60LL + time.minutes) * 60 + time.seconds) * 100 +
         time.hundredths;
}

long long ReadDirectly() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return HundredthsOf({local.tm_hour, local.tm_min, local.tm_sec,
                       static_cast<int>(now.tv_usec / 10000)});
}

// Every reading lies between two direct readings of the local time taken
// around it.
TEST(SystemClock, GivesTheLocalTimeBetweenTwoDirectReadingsAroundIt) {
  SystemClock clock;
  for (int reading = 0; reading < 1000; ++reading) {
    const long long before = ReadDirectly();
    const TimeOfDay time = clock.Now();
    const long long after = ReadDirectly();
    // Midnight, or a clock set back, between the two: nothing to judge.
    if (before > after) continue;
    ASSERT_GE(HundredthsOf(time), before) << reading;
    ASSERT_LE(HundredthsOf(time), after) << reading;
  }
}

}  // namespace
}  // namespace kv
