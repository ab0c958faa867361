// SPDX-License-Identifier: GPL-2.0-or-later
// The looks and groups of the textures of the Freedoom WADs that Debian
// installs (freedoom and freedm), read from copies held in memory.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/animation_lumps.h"
#include "game/game_mode.h"
#include "game/texture_layouts.h"
#include "looks/texture_looks.h"
#include "support/installed_freedoom.h"
#include "support/memory_file_system.h"
#include "support/test_game.h"
#include "support/wad_builder.h"
#include "textures/every_texture_groups.h"
#include "textures/wall_kind.h"

namespace kv {
namespace {

using testing::TestWad;
using testing::TextureField;

class FreedoomGroupsTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::optional<std::string> bytes =
        testing::InstalledFreedoomWad(GetParam());
    if (!bytes) {
      GTEST_SKIP() << testing::kFreedoomDirectory << GetParam()
                   << " is missing; scripts/setup installs it";
    }
    wad_.emplace(files_, GetParam(), std::move(*bytes));
    const GameLumps lumps({wad_->loaded()});
    list_ = *ReadTextureLayouts(lumps);
    for (const TextureLayout& texture : list_) names_.push_back(texture.name);
    looks_ = ReadTextureLooks(lumps, list_);
    groups_ = GroupEveryTexture(names_, looks_, ReadGameAnimations(lumps),
                                GameModeOf(*wad_->loaded().directory));
  }

  int NumberOf(const std::string& name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == TextureField(name)) return static_cast<int>(i);
    }
    return -1;
  }
  const Look& LookOf(const std::string& name) const {
    return *looks_.at(static_cast<std::size_t>(NumberOf(name))).look;
  }
  TextureRole RoleOf(const std::string& name) const {
    return groups_.places.at(static_cast<std::size_t>(NumberOf(name))).role;
  }

  MemoryFileSystem files_;
  std::optional<TestWad> wad_;
  std::vector<TextureLayout> list_;
  std::vector<std::string> names_;
  std::vector<TextureLook> looks_;
  EveryTextureGroups groups_;
};

// Freedoom's lists place no missing patch, so every texture is composed;
// and textures look the colours their names say.
TEST_P(FreedoomGroupsTest, EveryTextureHasTheLookOfItsColours) {
  for (std::size_t i = 0; i < looks_.size(); ++i) {
    EXPECT_TRUE(looks_[i].look) << names_[i].c_str();
  }
  EXPECT_GT(LookOf("REDWALL").mean.a, 30);           // red
  EXPECT_LT(LookOf("COMPBLUE").mean.b, -30);         // blue
  EXPECT_LT(LookOf("ASHWALL2").mean.lightness, 15);  // near black
  EXPECT_GT(LookOf("BROWN1").mean.b, 10);            // brown: yellow over blue
  EXPECT_LT(LookOf("STARTAN3").spread, LookOf("FIREBLU1").spread);
  EXPECT_TRUE(looks_[NumberOf("MIDBARS1")].seeThrough);
  EXPECT_FALSE(looks_[NumberOf("STARTAN3")].seeThrough);
}

// A run of the table's names alone composes nothing, and takes MIDGRATE and
// MIDVINE2 for the table's only names with holes: in each Freedoom game
// they are.
TEST_P(FreedoomGroupsTest, TheTablesOnlyNamesWithHolesAreItsGrates) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (groups_.places[i].role != TextureRole::kTableName) continue;
    EXPECT_EQ(looks_[i].seeThrough,
              KindOfName(names_[i]).surface == WallSurface::kSeeThrough)
        << names_[i].c_str();
  }
}

TEST_P(FreedoomGroupsTest, TheGroupsKeepTheGamesWorking) {
  for (const char* moving :
       {"FIREWALA", "BFALL1", "SFALL4", "DBRAIN2", "BLODGR3"}) {
    EXPECT_EQ(RoleOf(moving), TextureRole::kAnimated) << moving;
  }
  EXPECT_EQ(RoleOf("SKY1"), TextureRole::kSky);
  EXPECT_EQ(RoleOf("MIDBARS1"), TextureRole::kGrouped);
  EXPECT_EQ(groups_.kinds[NumberOf("MIDBARS1")].surface,
            WallSurface::kSeeThrough);
  int grouped = 0;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const TexturePlace& place = groups_.places[i];
    if (place.role != TextureRole::kGrouped) continue;
    ++grouped;
    if (place.group == TextureGroupId::kSwitches) {
      // A drawn switch turns into its other half: SW1xxx into SW2xxx.
      std::string other = names_[i];
      other[2] = other[2] == '1' ? '2' : '1';
      EXPECT_EQ(names_.at(static_cast<std::size_t>(groups_.switchPairOf[i])),
                other);
    }
  }
  // Of some 900 textures, 208 are the table's and most of the rest join a
  // group.
  EXPECT_GT(grouped, 500);
}

INSTANTIATE_TEST_SUITE_P(Debian, FreedoomGroupsTest,
                         ::testing::Values("freedoom1.wad", "freedoom2.wad",
                                           "freedm.wad"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace kv
