// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/draw_choices.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::TextureField;

// Indices into textureGroups.
constexpr std::size_t kSwitches = 0, kDoors = 2, kWalls6 = 5, kWalls9 = 8;

Look Grey(double lightness) { return {{lightness, 0, 0}, 10}; }

}  // namespace

void PrintTo(const JoiningName& name, std::ostream* os) {
  *os << name.name.c_str() << " in group " << name.group + 1;
}

namespace {

// A texture list built name by name, each with its size and look.
class ListBuilder {
 public:
  ListBuilder& Add(const std::string& name, std::optional<Look> look = Grey(50),
                   TextureSize size = {64, 128}) {
    list_.push_back({TextureField(name), size.width, size.height, {}});
    looks_.push_back({look, false});
    return *this;
  }
  DrawChoices Choose(const LookChoice& choice,
                     const GameAnimations& animations = {}) const {
    return ChooseByLooks(list_, looks_, animations, choice);
  }

 private:
  std::vector<TextureLayout> list_;
  std::vector<TextureLook> looks_;
};

// A list with a texture of every kind that matters: texture 0, table
// names, a second definition, a switch pair and a lone switch, a door,
// textures of an animated range, a wall of each look and one without.
ListBuilder MixedList() {
  ListBuilder list;
  list.Add("AASTINKY")
      .Add("STARTAN3", Grey(50), {128, 128})
      .Add("TEKWALL1", Grey(52))
      .Add("BROWN1", Look{{35, 8, 20}, 10})
      .Add("BROWN96", Look{{36, 8, 21}, 10})
      .Add("GRAY1", Look{{34, 7, 19}, 10})
      .Add("STARG3", std::nullopt)  // a table name without a look
      .Add("SW1CMT")
      .Add("SW2CMT")
      .Add("SW1COMM")  // a table switch whose other half is missing
      .Add("SW1PANEL", std::nullopt)
      .Add("SW2PANEL")
      .Add("SW1LONE")
      .Add("SPCDOOR1")
      .Add("LAVA1")
      .Add("LAVA2")
      .Add("NEWGREY", Grey(51), {128, 128})
      .Add("NEWBROWN", Look{{35, 8, 20}, 10})
      .Add("UNSEEN", std::nullopt)
      .Add("NEWGREY", Grey(90), {32, 32});  // never found by the game
  return list;
}

GameAnimations LavaFlows() {
  GameAnimations animations;
  animations.ranges = {{TextureField("LAVA1"), TextureField("LAVA2")}};
  return animations;
}

TEST(ChooseByLooksTest, WithoutEveryTextureDrawsTheTableNamesOfTheList) {
  const DrawChoices choices = MixedList().Choose({});
  EXPECT_TRUE(choices.joining.empty());
  for (const char* name : {"STARTAN3", "BROWN1", "STARG3", "SW1COMM"}) {
    EXPECT_TRUE(choices.isDrawable(TextureField(name))) << name;
  }
  // Texture 0, names of no table, and names the list lacks.
  for (const char* name : {"AASTINKY", "NEWGREY", "SW1PANEL", "DOOR1"}) {
    EXPECT_FALSE(choices.isDrawable(TextureField(name))) << name;
  }
  EXPECT_FALSE(choices.sizeOf);
  EXPECT_FALSE(choices.lookOf);
  EXPECT_EQ(choices.withoutLook, 0u);
}

TEST(ChooseByLooksTest, EveryTextureJoinsWhatTheGroupingPlaces) {
  const DrawChoices choices =
      MixedList().Choose({.everyTexture = true}, LavaFlows());
  // In texture number order; the lone switch, the animated textures, the
  // wall without a look and the second definition join nothing. SW2CMT is
  // no name of the table, though SW1CMT is.
  const std::vector<JoiningName> expected = {
      {TextureField("SW2CMT"), kSwitches},
      {TextureField("SW1PANEL"), kSwitches},
      {TextureField("SW2PANEL"), kSwitches},
      {TextureField("SPCDOOR1"), kDoors},
      {TextureField("NEWGREY"), kWalls6},
      {TextureField("NEWBROWN"), kWalls9},
  };
  EXPECT_EQ(choices.joining, expected);
  for (const char* name : {"STARTAN3", "SW1CMT", "SW2CMT", "SW1PANEL",
                           "SPCDOOR1", "NEWGREY", "NEWBROWN"}) {
    EXPECT_TRUE(choices.isDrawable(TextureField(name))) << name;
  }
  // A table switch without its other half would stop turning.
  for (const char* name :
       {"AASTINKY", "SW1COMM", "SW1LONE", "LAVA1", "LAVA2", "UNSEEN"}) {
    EXPECT_FALSE(choices.isDrawable(TextureField(name))) << name;
  }
}

TEST(ChooseByLooksTest, SizesAndLooksAreThoseOfEachNamesFirstDefinition) {
  const DrawChoices choices = MixedList().Choose(
      {.everyTexture = true, .sameLook = true, .sameSize = true});
  ASSERT_TRUE(choices.sizeOf);
  ASSERT_TRUE(choices.lookOf);
  EXPECT_EQ(choices.sizeOf(TextureField("NEWGREY")), (TextureSize{128, 128}));
  EXPECT_EQ(choices.sizeOf(TextureField("BROWN1")), (TextureSize{64, 128}));
  EXPECT_EQ(choices.sizeOf(TextureField("DOOR1")), std::nullopt);
  ASSERT_TRUE(choices.lookOf(TextureField("NEWGREY")));
  EXPECT_EQ(choices.lookOf(TextureField("NEWGREY"))->mean.lightness, 51);
  EXPECT_EQ(choices.lookOf(TextureField("STARG3")), std::nullopt);
  EXPECT_EQ(choices.lookOf(TextureField("DOOR1")), std::nullopt);
}

// What the note after the run counts: the textures that would have taken
// part but stay for want of a look, each name once.
TEST(ChooseByLooksTest, CountsTheTexturesLeftForWantOfALook) {
  struct Case {
    const char* what;
    LookChoice choice;
    std::size_t withoutLook;
  };
  const Case cases[] = {
      {"the table's names alone, by any look", {}, 0},
      {"the table's names, by their looks", {.sameLook = true}, 1},
      // UNSEEN, a wall with no group to join.
      {"every texture", {.everyTexture = true}, 1},
      // And STARG3 and SW1PANEL, which have groups, but no look-alikes.
      {"every texture, by their looks",
       {.everyTexture = true, .sameLook = true},
       3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MixedList().Choose(c.choice, LavaFlows()).withoutLook,
              c.withoutLook)
        << c.what;
  }
}

}  // namespace
}  // namespace kv
