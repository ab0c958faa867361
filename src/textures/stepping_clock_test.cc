// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/stepping_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "textures/random_source.h"
#include "textures/substitution_table.h"
#include "textures/texture_list.h"

namespace kv {
namespace {

std::string Text(const TimeOfDay& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", t.hours, t.minutes,
                t.seconds, t.hundredths);
  return text;
}

std::vector<std::string> Readings(const TimeOfDay& start, int count) {
  SteppingClock clock(start);
  std::vector<std::string> readings;
  for (int i = 0; i < count; ++i) readings.push_back(Text(clock.Now()));
  return readings;
}

// The first reading is the start; each one after it a hundredth later,
// carried into the seconds, minutes and hours, and round midnight.
TEST(SteppingClock, MovesOnByOneHundredthAtEveryReading) {
  struct Case {
    TimeOfDay start;
    std::vector<std::string> readings;
  };
  const Case cases[] = {
      {{12, 0, 0, 50}, {"12:00:00.50", "12:00:00.51", "12:00:00.52"}},
      {{8, 30, 59, 98}, {"08:30:59.98", "08:30:59.99", "08:31:00.00"}},
      {{9, 59, 59, 99}, {"09:59:59.99", "10:00:00.00", "10:00:00.01"}},
      {{23, 59, 59, 98},
       {"23:59:59.98", "23:59:59.99", "00:00:00.00", "00:00:00.01"}},
      {{0, 0, 0, 0}, {"00:00:00.00", "00:00:00.01"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Readings(c.start, static_cast<int>(c.readings.size())),
              c.readings)
        << Text(c.start);
  }
}

// A whole day of readings comes back to the start, having given every
// hundredth of the day once.
TEST(SteppingClock, ComesBackToTheStartAfterADay) {
  constexpr int kHundredthsPerDay = 24 * 60 * 60 * 100;
  SteppingClock clock({17, 5, 3, 9});
  std::vector<bool> seen(kHundredthsPerDay);
  for (int i = 0; i < kHundredthsPerDay; ++i) {
    const TimeOfDay t = clock.Now();
    const int at =
        ((t.hours * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
    if (at < 0 || at >= kHundredthsPerDay || seen[at]) {
      FAIL() << Text(t) << " after " << i << " readings";
    }
    seen[at] = true;
  }
  EXPECT_EQ(Text(clock.Now()), "17:05:03.09");
}

// The table of the first level of a run whose clock starts at start.
std::vector<std::string> FirstTable(const TimeOfDay& start) {
  SteppingClock clock(start);
  RandomSource random;
  SubstitutionTable table(LoadTextureNames(), random, clock);
  table.BuildSubstitutionTable();
  return table.substituteNames();
}

// The clock's bits in the seed change only every 1/32 second around noon
// and 1/16 near midnight, but a level reads the clock some 200 times: runs
// started a hundredth apart read other bits at some slot, and from there
// on draw from other states.
TEST(SteppingClock, StartsAHundredthApartDrawOtherTables) {
  const std::pair<TimeOfDay, TimeOfDay> starts[] = {
      {{12, 0, 0, 50}, {12, 0, 0, 51}},     {{0, 0, 0, 0}, {0, 0, 0, 1}},
      {{23, 59, 59, 98}, {23, 59, 59, 99}}, {{23, 59, 59, 99}, {0, 0, 0, 0}},
      {{8, 30, 59, 99}, {8, 31, 0, 0}},     {{17, 5, 3, 9}, {17, 5, 3, 10}},
  };
  for (const auto& [start, aHundredthLater] : starts) {
    EXPECT_NE(FirstTable(start), FirstTable(aHundredthLater)) << Text(start);
  }
}

}  // namespace
}  // namespace kv
