// SPDX-License-Identifier: GPL-2.0-or-later
#include "flats/flat_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/animation_lumps.h"
#include "looks/flat_looks.h"
#include "support/memory_file_system.h"
#include "support/test_game.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::PaletteLump;
using testing::TestWad;
using testing::TextureField;
using testing::WadBuilder;

// Palette index 1 is grass green, 2 a metal grey, 3 flesh pink.
const std::vector<std::array<std::uint8_t, 3>> kColours = {
    {0, 0, 0}, {40, 110, 30}, {120, 120, 125}, {200, 110, 100}};

std::string Flat(char index) { return std::string(kFlatSize, index); }

class PlaceEveryFlatTest : public ::testing::Test {
 protected:
  // A game of the given flats between F_START and F_END, after PLAYPAL.
  void Load(const std::vector<std::pair<std::string, std::string>>& flats,
            bool palette = true) {
    WadBuilder builder("IWAD");
    if (palette) builder.AddLump("PLAYPAL", PaletteLump(kColours));
    builder.AddLump("F_START", "");
    for (const auto& [name, bytes] : flats) builder.AddLump(name, bytes);
    builder.AddLump("F_END", "");
    wad_.emplace(files_, "GAME.WAD", builder.Build());
    lumps_.emplace(std::vector<LoadedWad>{wad_->loaded()});
    flats_.emplace(*lumps_);
    groups_ = PlaceEveryFlat(*flats_, ReadFlatLooks(*lumps_, *flats_),
                             AnimatedFlatRanges(*lumps_));
  }

  const FlatPlace& PlaceOf(const std::string& name) const {
    return groups_.places.at(*flats_->FindNumber(TextureField(name)));
  }
  void ExpectGroup(const std::string& name, FlatGroupId group) const {
    EXPECT_EQ(PlaceOf(name).role, FlatRole::kGrouped) << name;
    EXPECT_EQ(PlaceOf(name).group, group) << name;
  }
  void ExpectStays(const std::string& name, FlatStay stay) const {
    EXPECT_EQ(PlaceOf(name).role, FlatRole::kStays) << name;
    EXPECT_EQ(PlaceOf(name).stay, stay) << name;
  }

  MemoryFileSystem files_;
  std::optional<TestWad> wad_;
  std::optional<GameLumps> lumps_;
  std::optional<GameFlats> flats_;
  FlatGroups groups_;
};

// What a floor or a ceiling tells a player stays: the sky, what flows, the
// pads; the built-in table's flats join their groups whatever their look.
TEST_F(PlaceEveryFlatTest, TheTableAndTheAnimationsPlaceTheGamesFlats) {
  Load({{"F_SKY1", Flat(2)},
        {"NUKAGE1", Flat(1)},
        {"OOZE", Flat(2)},  // between a range's frames: it flows too
        {"NUKAGE3", Flat(1)},
        {"GATE1", Flat(3)},
        {"FLAT22", Flat(3)},
        {"RROCK01", Flat(3)},
        {"DUMMY1", Flat(0)},
        {"TLITE6_5", Flat(2)},
        {"CRATOP1", Flat(2)},
        {"STEP1", Flat(2)},
        {"GRASS1", Flat(3)},  // its look would say flesh
        {"SFLR6_1", Flat(1)},
        {"FLOOR4_8", Flat(1)},
        {"F1_START", ""}});
  ExpectStays("F_SKY1", FlatStay::kSky);
  for (const char* name : {"NUKAGE1", "OOZE", "NUKAGE3"}) {
    EXPECT_EQ(PlaceOf(name).role, FlatRole::kAnimated) << name;
  }
  ExpectStays("GATE1", FlatStay::kPad);
  ExpectStays("FLAT22", FlatStay::kPad);
  ExpectStays("RROCK01", FlatStay::kHazard);
  ExpectStays("DUMMY1", FlatStay::kBlank);
  ExpectGroup("TLITE6_5", FlatGroupId::kLights);
  ExpectGroup("CRATOP1", FlatGroupId::kTops);
  ExpectGroup("STEP1", FlatGroupId::kSteps);
  ExpectGroup("GRASS1", FlatGroupId::kGround);
  ExpectGroup("SFLR6_1", FlatGroupId::kHell);
  ExpectGroup("FLOOR4_8", FlatGroupId::kPlain);
  EXPECT_EQ(PlaceOf("F1_START").role, FlatRole::kNotShown);
  EXPECT_EQ(groups_.withoutLook, 0u);
}

// A map's own flats: by their names' stems, and failing that by the looks
// of the table's floors and ceilings; never into the lights, tops or steps
// by look alone.
TEST_F(PlaceEveryFlatTest, AMapsOwnFlatsJoinByTheirStemsOrTheirLooks) {
  Load({{"GRASS1", Flat(1)},   {"RROCK09", Flat(1)}, {"FLOOR7_1", Flat(1)},
        {"SFLR6_1", Flat(3)},  {"SFLR6_4", Flat(3)}, {"FLAT5_6", Flat(3)},
        {"FLOOR4_8", Flat(2)}, {"FLAT19", Flat(2)},  {"CEIL5_1", Flat(2)},
        {"TLITE6_1", Flat(2)}, {"MYLAMP", Flat(1)},  {"XSTEPS", Flat(3)},
        {"CRATEBIG", Flat(1)}, {"REDSAND", Flat(2)}, {"SKINFLR", Flat(2)},
        {"F_SKY2", Flat(2)},   {"MYSKY", Flat(2)},   {"GATEPAD", Flat(1)},
        {"XWATER1", Flat(2)},  {"MOSSY", Flat(2)},   {"GREEN1", Flat(1)},
        {"PINK1", Flat(3)},    {"GREY1", Flat(2)}});
  ExpectGroup("MYLAMP", FlatGroupId::kLights);
  ExpectGroup("XSTEPS", FlatGroupId::kSteps);
  ExpectGroup("CRATEBIG", FlatGroupId::kTops);
  ExpectGroup("REDSAND", FlatGroupId::kGround);
  ExpectGroup("MOSSY", FlatGroupId::kGround);
  ExpectGroup("SKINFLR", FlatGroupId::kHell);
  ExpectStays("F_SKY2", FlatStay::kSky);
  ExpectStays("MYSKY", FlatStay::kSky);
  ExpectStays("GATEPAD", FlatStay::kPad);
  ExpectStays("XWATER1", FlatStay::kHazard);
  ExpectGroup("GREEN1", FlatGroupId::kGround);
  ExpectGroup("PINK1", FlatGroupId::kHell);
  ExpectGroup("GREY1", FlatGroupId::kPlain);
}

TEST_F(PlaceEveryFlatTest, WithoutAPaletteAMapsOwnFlatHasNoPlace) {
  Load({{"GRASS1", Flat(1)}, {"GREEN1", Flat(1)}, {"FLOOR4_8", ""}}, false);
  ExpectGroup("GRASS1", FlatGroupId::kGround);
  EXPECT_EQ(PlaceOf("GREEN1").role, FlatRole::kWithoutLook);
  EXPECT_EQ(PlaceOf("FLOOR4_8").role, FlatRole::kNotShown);
  EXPECT_EQ(groups_.withoutLook, 1u);
}

}  // namespace
}  // namespace kv
