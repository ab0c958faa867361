// SPDX-License-Identifier: GPL-2.0-or-later
// The groups of the flats of the Freedoom WADs that Debian installs
// (freedoom and freedm), read from copies held in memory.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "flats/flat_groups.h"
#include "flats/flat_list.h"
#include "game/animation_lumps.h"
#include "looks/flat_looks.h"
#include "support/installed_freedoom.h"
#include "support/memory_file_system.h"
#include "support/test_game.h"

namespace kv {
namespace {

using testing::TestWad;

class FreedoomFlatsTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::optional<std::string> bytes =
        testing::InstalledFreedoomWad(GetParam());
    if (!bytes) {
      GTEST_SKIP() << testing::kFreedoomDirectory << GetParam()
                   << " is missing; scripts/setup installs it";
    }
    wad_.emplace(files_, GetParam(), std::move(*bytes));
    lumps_.emplace(std::vector<LoadedWad>{wad_->loaded()});
    flats_.emplace(*lumps_);
    groups_ = PlaceEveryFlat(*flats_, ReadFlatLooks(*lumps_, *flats_),
                             AnimatedFlatRanges(*lumps_));
  }

  MemoryFileSystem files_;
  std::optional<TestWad> wad_;
  std::optional<GameLumps> lumps_;
  std::optional<GameFlats> flats_;
  FlatGroups groups_;
};

// Every flat Freedoom shows is placed by what the table knows of it, or by
// its animation: none is left to its look, so that what a flat does in a
// room is the table's word; and every group has members enough to change.
TEST_P(FreedoomFlatsTest, EveryFlatIsPlacedByTheTableOrItsAnimation) {
  std::map<FlatGroupId, int> members;
  int animated = 0;
  for (std::size_t number = 0; number < flats_->list().size(); ++number) {
    if (!flats_->IsShown(number)) continue;
    const std::string& name = flats_->list()[number].name;
    const FlatPlace& place = groups_.places[number];
    if (place.role == FlatRole::kAnimated) {
      ++animated;
      EXPECT_FALSE(ListingOf(name)) << name << " animates and is listed";
      continue;
    }
    ASSERT_TRUE(ListingOf(name)) << name << " is not in the table";
    if (place.role == FlatRole::kGrouped) ++members[place.group];
  }
  EXPECT_EQ(animated, 34) << "NUKAGE1-3, FWATER1-4, SWATER1-4, LAVA1-4, "
                             "BLOOD1-3, RROCK05-08, SLIME01-12";
  EXPECT_EQ(members[FlatGroupId::kLights], 39);
  EXPECT_EQ(members[FlatGroupId::kTops], 7);
  EXPECT_EQ(members[FlatGroupId::kSteps], 4);
  EXPECT_EQ(members[FlatGroupId::kGround], 31);
  EXPECT_EQ(members[FlatGroupId::kHell], 11);
  EXPECT_EQ(members[FlatGroupId::kPlain], 96);
}

INSTANTIATE_TEST_SUITE_P(FreedoomWads, FreedoomFlatsTest,
                         ::testing::Values("freedoom1.wad", "freedoom2.wad",
                                           "freedm.wad"));

}  // namespace
}  // namespace kv
