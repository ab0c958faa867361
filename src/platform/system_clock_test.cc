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

struct Reading {
  long long second;
  long long hundredths;
};

Reading ReadDirectly() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return {now.tv_sec, HundredthsOf({local.tm_hour, local.tm_min, local.tm_sec,
                                    static_cast<int>(now.tv_usec / 10000)})};
}

// The clock keeps the local time of the last second it converted: every
// reading, within one second and across the next, must still lie between
// two direct readings taken around it.
TEST(SystemClock, GivesTheLocalTimeBetweenTwoDirectReadingsAroundIt) {
  SystemClock clock;
  const Reading first = ReadDirectly();
  int secondsSeen = 1;
  long long lastSecond = first.second;
  for (int reading = 0; secondsSeen < 2 && reading < 10'000'000; ++reading) {
    const Reading before = ReadDirectly();
    const TimeOfDay time = clock.Now();
    const Reading after = ReadDirectly();
    // Midnight, or a clock set back, between the two: nothing to judge.
    if (before.hundredths > after.hundredths) continue;
    ASSERT_GE(HundredthsOf(time), before.hundredths) << reading;
    ASSERT_LE(HundredthsOf(time), after.hundredths) << reading;
    if (after.second != lastSecond) {
      lastSecond = after.second;
      ++secondsSeen;
    }
  }
  EXPECT_EQ(secondsSeen, 2) << "the clock never moved on to the next second";
}

}  // namespace
}  // namespace kv
