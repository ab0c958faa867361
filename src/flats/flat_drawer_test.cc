// SPDX-License-Identifier: GPL-2.0-or-later
#include "flats/flat_drawer.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "looks/flat_looks.h"
#include "support/memory_file_system.h"
#include "support/test_game.h"
#include "support/wad_builder.h"
#include "textures/stepping_clock.h"

namespace kv {
namespace {

using testing::PaletteLump;
using testing::TestWad;
using testing::TextureField;
using testing::WadBuilder;

// Six lights and twelve plain flats, each of its own grey, palette index n
// a grey of lightness rising with n, so that the plain ones' looks lie on
// a line; and the sky and a pad, which no draw gives.
const char* const kLights[] = {"TLITE6_1", "TLITE6_4", "TLITE6_5",
                               "TLITE6_6", "FLAT2",    "FLAT17"};
const char* const kPlain[] = {"FLOOR4_8", "FLAT19", "CEIL5_1", "CEIL5_2",
                              "FLAT1",    "FLAT3",  "FLAT4",   "FLAT5",
                              "FLAT9",    "FLAT14", "FLAT18",  "FLAT20"};

class FlatDrawerTest : public ::testing::Test {
 protected:
  FlatDrawerTest() {
    std::vector<std::array<std::uint8_t, 3>> greys;
    for (int i = 0; i < 32; ++i) {
      const auto grey = static_cast<std::uint8_t>(8 * i);
      greys.push_back({grey, grey, grey});
    }
    WadBuilder builder("IWAD");
    builder.AddLump("PLAYPAL", PaletteLump(greys)).AddLump("F_START", "");
    char index = 1;
    for (const char* name : kLights) {
      builder.AddLump(name, std::string(kFlatSize, index++));
    }
    for (const char* name : kPlain) {
      builder.AddLump(name, std::string(kFlatSize, index++));
    }
    builder.AddLump("F_SKY1", std::string(kFlatSize, '\0'))
        .AddLump("GATE1", std::string(kFlatSize, '\0'))
        .AddLump("F_END", "");
    wad_.emplace(files_, "GAME.WAD", builder.Build());
    lumps_.emplace(std::vector<LoadedWad>{wad_->loaded()});
    flats_.emplace(*lumps_);
    looks_ = ReadFlatLooks(*lumps_, *flats_);
    groups_ = PlaceEveryFlat(*flats_, looks_, {});
  }

  FlatDrawer Drawer(LookRule look, RandomSource& source, Clock& clock) {
    rules_.emplace_back(*flats_, groups_, looks_, look);
    return FlatDrawer(rules_.back(), source, clock);
  }

  // Name by name (up to the NUL), the substitute drawn last.
  std::map<std::string, std::string> Drawn(const FlatDrawer& drawer) const {
    const FlatRule& rule = rules_.back();
    std::map<std::string, std::string> drawn;
    for (std::size_t i = 0; i < rule.names().size(); ++i) {
      const std::string& name = rule.names()[i];
      const std::string& substitute = drawer.substitutes()[i];
      drawn[name.substr(0, name.find('\0'))] =
          substitute.substr(0, substitute.find('\0'));
    }
    return drawn;
  }

  MemoryFileSystem files_;
  std::optional<TestWad> wad_;
  std::optional<GameLumps> lumps_;
  std::optional<GameFlats> flats_;
  std::vector<std::optional<Look>> looks_;
  FlatGroups groups_;
  std::list<FlatRule> rules_;
};

// A flat becomes one of its own group, afresh each level, the same again
// from the same seed; the sky and the pad are no names the drawer knows.
TEST_F(FlatDrawerTest, DrawsEachFlatAmongItsGroupAfreshEachLevel) {
  const std::set<std::string> lights(std::begin(kLights), std::end(kLights));
  const std::set<std::string> plain(std::begin(kPlain), std::end(kPlain));
  RandomSource source;
  SteppingClock clock({12, 0, 0, 0});
  FlatDrawer drawer = Drawer(LookRule::kAnyLook, source, clock);
  EXPECT_EQ(rules_.back().names().size(), 18u);
  std::vector<std::map<std::string, std::string>> levels;
  for (int level = 0; level < 8; ++level) {
    drawer.DrawLevel();
    levels.push_back(Drawn(drawer));
    for (const auto& [name, substitute] : levels.back()) {
      const std::set<std::string>& group =
          lights.contains(name) ? lights : plain;
      EXPECT_TRUE(group.contains(substitute)) << name << " -> " << substitute;
    }
  }
  EXPECT_NE(levels[0], levels[1]);
  std::set<std::string> everyDraw;
  for (const auto& level : levels) everyDraw.insert(level.at("FLOOR4_8"));
  EXPECT_GE(everyDraw.size(), 4u) << "one flat, eight levels";

  RandomSource again;
  SteppingClock sameSeed({12, 0, 0, 0});
  FlatDrawer repeat = Drawer(LookRule::kAnyLook, again, sameSeed);
  repeat.DrawLevel();
  EXPECT_EQ(Drawn(repeat), levels[0]);
}

// With --same-look a flat is given one of the four others of its group
// whose greys lie nearest its own: FLAT5, eighth of the plain greys, one of
// the two on either side.
TEST_F(FlatDrawerTest, WithTheSameLookAFlatTakesOneOfItsFourNearest) {
  RandomSource source;
  SteppingClock clock({8, 30, 0, 0});
  FlatDrawer drawer = Drawer(LookRule::kSameLook, source, clock);
  const std::set<std::string> nearest = {"FLAT3", "FLAT4", "FLAT9", "FLAT14"};
  std::set<std::string> drawn;
  for (int level = 0; level < 40; ++level) {
    drawer.DrawLevel();
    drawn.insert(Drawn(drawer).at("FLAT5"));
  }
  EXPECT_EQ(drawn, nearest);
}

// The lookup gets each name's substitute, but for the kept groups', whose
// fields stay; the draws are those of a run that keeps none.
TEST_F(FlatDrawerTest, ShowsTheLookupItsDrawsButTheKeptGroups) {
  RandomSource source;
  SteppingClock clock({1, 2, 3, 4});
  FlatDrawer drawer = Drawer(LookRule::kAnyLook, source, clock);
  drawer.DrawLevel();
  NameLookup lookup(rules_.back().names());
  FlatGroupSet kept;
  kept.set(IndexOf(FlatGroupId::kLights));
  drawer.ShowTo(lookup, kept);
  const auto find = [&lookup](const char* name) {
    const std::string field = TextureField(name);
    return lookup.Find(reinterpret_cast<const std::uint8_t*>(field.data()));
  };
  const std::map<std::string, std::string> drawn = Drawn(drawer);
  const FieldSubstitute floor = find("FLOOR4_8");
  ASSERT_TRUE(floor.replaced);
  EXPECT_EQ(std::string(floor.name, 8), TextureField(drawn.at("FLOOR4_8")));
  EXPECT_FALSE(find("TLITE6_5").replaced) << "a kept group's";
  EXPECT_FALSE(find("F_SKY1").replaced);
  EXPECT_FALSE(find("GATE1").replaced);

  RandomSource plainSource;
  SteppingClock plainClock({1, 2, 3, 4});
  FlatDrawer keepsNone = Drawer(LookRule::kAnyLook, plainSource, plainClock);
  keepsNone.DrawLevel();
  EXPECT_EQ(Drawn(keepsNone), drawn);
}

}  // namespace
}  // namespace kv
