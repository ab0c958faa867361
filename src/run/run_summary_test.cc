// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/run_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "routes/dry_run_route.h"
#include "routes/in_place_route.h"
#include "routes/output_route.h"
#include "support/summary_line.h"

namespace kv {
namespace {

constexpr TimeOfDay kSeed{12, 34, 56, 78};
// This is what SeedLine is expected to give for kSeed, the seed appearing twice, so the two
// constants have to change together.
constexpr char kSeedPart[] =
    "seed 12:34:56.78 (--seed 12:34:56.78 repeats this run)";

TEST(GroupedDigits, SetsTheThousandsApartByCommas) {
  // 999 and 1000 lie on either side of the first comma. 100000 has a digit count divisible by
  // three, so a stray leading comma would show. The last case is the largest 64-bit value, with
  // six commas.
  const std::pair<std::uint64_t, std::string> cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {40778, "40,778"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {18446744073709551615u, "18,446,744,073,709,551,615"},
  };
  for (const auto& [count, text] : cases) {
    EXPECT_EQ(GroupedDigits(count), text);
  }
}

// The route words what became of the changes; a count of one is singular.
TEST(SummaryLine, TellsWhatTheRouteDidWithTheSeedLast) {
  struct Case {
    RunFigures figures;
    SummaryWords words;
    std::string line;
  };
  // The figures go by position: levels, fields changed, fields looked at, then flats, which stay
  // empty where the fourth value is left out. The noun follows the count looked at, so {1, 1, 1}
  // ends in "1 of 1 texture field" while {1, 0, 0} has "0 of 0 texture fields".
  const Case cases[] = {
      {{32, 40778, 80386},
       OutputRoute::Words("random.wad"),
       "32 levels rewritten, 40,778 of 80,386 texture fields changed, "
       "written to random.wad; "},
      {{36, 66874, 99834},
       InPlaceRoute::Words(),
       "36 levels rewritten, 66,874 of 99,834 texture fields changed; "},
      {{32, 40778, 80386},
       DryRunRoute::Words(),
       "dry run: 32 levels, 40,778 of 80,386 texture fields would change; "},
      {{1, 1, 1},
       InPlaceRoute::Words(),
       "1 level rewritten, 1 of 1 texture field changed; "},
      {{1, 0, 0},
       DryRunRoute::Words(),
       "dry run: 1 level, 0 of 0 texture fields would change; "},
      {{2, 0, 5},
       OutputRoute::Words("../my maps/out.wad"),
       "2 levels rewritten, 0 of 5 texture fields changed, written to ../my "
       "maps/out.wad; "},
      // With the floors and ceilings, their fields apart.
      {{36, 66874, 99834, FieldFigures{25871, 28285}},
       InPlaceRoute::Words(),
       "36 levels rewritten, 66,874 of 99,834 texture fields and 25,871 of "
       "28,285 flat fields changed; "},
      {{1, 0, 0, FieldFigures{1, 1}},
       DryRunRoute::Words(),
       "dry run: 1 level, 0 of 0 texture fields and 1 of 1 flat field would "
       "change; "},
  };
  for (const Case& c : cases) {
    // Each expected line ends in "; ", so adding kSeedPart gives the whole text and the comparison
    // is exact.
    EXPECT_EQ(SummaryLine(c.figures, c.words, kSeed), c.line + kSeedPart);
  }
}

// In the middle of a level, how far the run came in it: the fields of it
// that changed, where some did.
TEST(StoppedLine, SaysHowFarTheRunCame) {
  // The figures are levels finished, levels chosen, the level's name, then its changed texture and
  // flat fields; a flat count left out is zero. The first case names E1M4 with nothing changed in
  // it, so the name must not appear.
  const struct {
    StoppedFigures figures;
    std::string line;
  } cases[] = {
      {{3, 32, "E1M4", 0}, "stopped after 3 of 32 levels; "},
      {{0, 1, "", 0}, "stopped after 0 of 1 level; "},
      {{0, 1, "MAP01", 10},
       "stopped after 0 of 1 level and 10 texture fields of MAP01; "},
      {{3, 32, "E1M4", 1},
       "stopped after 3 of 32 levels and 1 texture field of E1M4; "},
      {{31, 32, "MAP32", 12345},
       "stopped after 31 of 32 levels and 12,345 texture fields of MAP32; "},
      {{3, 32, "E1M4", 10, 4},
       "stopped after 3 of 32 levels and 10 texture fields and 4 flat fields "
       "of E1M4; "},
      {{3, 32, "E1M4", 0, 1},
       "stopped after 3 of 32 levels and 1 flat field of E1M4; "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoppedLine(c.figures, kSeed), c.line + kSeedPart);
  }
}

// The tests read summaries back: what they read is what the line says, and
// a line that is no summary is none.
TEST(SummaryLine, ReadsBackAsWritten) {
  // The output name itself holds "; seed", the text that also opens the seed part, so a reader
  // that cut the line at its first "; " would get the wrong name. The count 1080386 needs two
  // commas, which have to be taken out again.
  const std::string line =
      "kvellan6: " +
      SummaryLine({32, 40778, 1080386}, OutputRoute::Words("my maps; seed.wad"),
                  kSeed) +
      "\n";
  // The note ahead of the summary shows that earlier lines of output don't keep the last one from
  // being read.
  const auto summary = testing::SummaryAtTheEndOf("kvellan6: note\n" + line);
  ASSERT_TRUE(summary) << line;
  EXPECT_FALSE(summary->dryRun);
  EXPECT_EQ(summary->levels, 32);
  EXPECT_EQ(summary->fieldsChanged, 40778);
  EXPECT_EQ(summary->fieldsLookedAt, 1080386);
  EXPECT_EQ(summary->output, "my maps; seed.wad");
  EXPECT_EQ(summary->seed, "12:34:56.78");
  const auto dry = testing::SummaryAtTheEndOf(
      "kvellan6: " + SummaryLine({1, 0, 1}, DryRunRoute::Words(), kSeed) +
      "\n");
  ASSERT_TRUE(dry);
  EXPECT_TRUE(dry->dryRun);
  // A summary without flats has to read back as having no flat count at all, not as a count of
  // zero.
  EXPECT_FALSE(dry->flatFieldsChanged);
  const auto flats =
      testing::SummaryAtTheEndOf("kvellan6: " +
                                 SummaryLine({2, 3, 4, FieldFigures{5, 1006}},
                                             InPlaceRoute::Words(), kSeed) +
                                 "\n");
  ASSERT_TRUE(flats);
  EXPECT_EQ(flats->fieldsChanged, 3);
  EXPECT_EQ(flats->flatFieldsChanged, 5);
  EXPECT_EQ(flats->flatFieldsLookedAt, 1006);
  // Each of these differs from a real summary in one way: no newline at the end, another line
  // after it, a stopped run, digits without their comma, "1 levels", "rewritten" paired with the
  // dry run's "would change", and two seeds that disagree. The reader has to turn down each one,
  // so a change to the wording or grouping of SummaryLine also needs a change in the reader.
  for (const std::string& other :
       {line.substr(0, line.size() - 1), line + "kvellan6: more\n",
        "kvellan6: " + StoppedLine({3, 32, "E1M4", 5}, kSeed) + "\n",
        std::string("kvellan6: 32 levels rewritten, 40778 of 80,386 texture "
                    "fields changed; ") +
            kSeedPart + "\n",
        std::string("kvellan6: 1 levels rewritten, 0 of 2 texture fields "
                    "changed; ") +
            kSeedPart + "\n",
        std::string("kvellan6: 2 levels rewritten, 0 of 2 texture fields "
                    "would change; ") +
            kSeedPart + "\n",
        std::string("kvellan6: 2 levels rewritten, 0 of 2 texture fields "
                    "changed; seed 12:34:56.78 (--seed 12:34:56.79 repeats "
                    "this run)\n")}) {
    EXPECT_FALSE(testing::SummaryAtTheEndOf(other)) << other;
  }
}

}  // namespace
}  // namespace kv
