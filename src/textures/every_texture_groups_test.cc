// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/every_texture_groups.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::TextureField;

constexpr TextureGroupId kSwitches = TextureGroupId::kSwitches,
                         kBigDoors = TextureGroupId::kBigDoors,
                         kDoors = TextureGroupId::kDoors,
                         kKeyDoors = TextureGroupId::kKeyDoors,
                         kDoorTracks = TextureGroupId::kDoorTracks,
                         kWalls6 = TextureGroupId::kTechWalls,
                         kLights = TextureGroupId::kLights,
                         kSteps = TextureGroupId::kSteps,
                         kWalls9 = TextureGroupId::kPlainWalls,
                         kWalls10 = TextureGroupId::kDetailWalls;

// The calls here leave spread at its default, so these looks differ in their mean colour alone.
Look Colour(double lightness, double a, double b, double spread = 10) {
  return {{lightness, a, b}, spread};
}

// A texture list built name by name, each with its look.
class ListBuilder {
 public:
  ListBuilder& Add(const std::string& name,
                   std::optional<Look> look = Colour(50, 0, 0),
                   bool seeThrough = false) {
    names_.push_back(TextureField(name));
    looks_.push_back({look, seeThrough});
    return *this;
  }
  // Table names of the three wall groups, each group of its own colour:
  // grey tech (6), brown (9) and red (10).
  ListBuilder& AddWallGroups() {
    return Add("TEKWALL1", Colour(50, 0, 0))
        .Add("TEKWALL2", Colour(52, 0, 0))
        .Add("TEKWALL3", Colour(54, 0, 0))
        .Add("BROWN1", Colour(35, 8, 20))
        .Add("BROWN144", Colour(36, 8, 22))
        .Add("BROWN96", Colour(34, 7, 19))
        .Add("CRATE1", Colour(30, 50, 30))
        .Add("CRATE2", Colour(31, 52, 30))
        .Add("COMPBLUE", Colour(29, 49, 31));
  }
  EveryTextureGroups Group(const GameAnimations& animations = {},
                           GameMode mode = GameMode::kCommercial) const {
    return GroupEveryTexture(names_, looks_, animations, mode);
  }
  int NumberOf(const std::string& name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == TextureField(name)) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  std::vector<std::string> names_;
  std::vector<TextureLook> looks_;
};

struct Expected {
  const char* name;
  TextureRole role;
  // Asked only of a grouped texture.
  TextureGroupId group = TextureGroupId::kSwitches;
};

void ExpectPlaces(const ListBuilder& list, const EveryTextureGroups& groups,
                  const std::vector<Expected>& expected) {
  for (const Expected& e : expected) {
    const int number = list.NumberOf(e.name);
    ASSERT_GE(number, 0) << e.name;
    EXPECT_EQ(static_cast<int>(groups.places[number].role),
              static_cast<int>(e.role))
        << e.name;
    if (e.role == TextureRole::kGrouped) {
      EXPECT_EQ(IndexOf(groups.places[number].group), IndexOf(e.group))
          << e.name;
    }
  }
}

TEST(GroupEveryTextureTest, PlacesEachTextureByWhatItDoesInTheGame) {
  ListBuilder list;
  list.Add("AASHITTY")
      .Add("STARTAN3")
      .Add("SW1PANEL")
      .Add("SW2PANEL")
      .Add("SW1LONELY")
      .Add("BIGDOOR9")
      .Add("DOORRED3")
      .Add("DOORYELX")
      .Add("DOORTRK2")
      .Add("SPCDOOR1")
      .Add("M_RDOOR")
      .Add("AQLITE01")
      .Add("TEKLITE")
      .Add("STEPTOP")
      .Add("SKY1")
      .Add("P-SKY2")
      .Add("MIDBARS1", Colour(20, 0, 0), true)
      .Add("UNSEEN", std::nullopt)
      .Add("DOORUNSN", std::nullopt)
      .Add("STARTAN3")  // a second definition, which the game never finds
      .AddWallGroups();
  const EveryTextureGroups groups = list.Group();
  ASSERT_EQ(groups.places.size(), 29u);
  ExpectPlaces(list, groups,
               {{"AASHITTY", TextureRole::kFirstTexture},
                {"STARTAN3", TextureRole::kTableName},
                {"SW1PANEL", TextureRole::kGrouped, kSwitches},
                {"SW2PANEL", TextureRole::kGrouped, kSwitches},
                {"SW1LONELY", TextureRole::kUnpairedSwitch},
                {"BIGDOOR9", TextureRole::kGrouped, kBigDoors},
                {"DOORRED3", TextureRole::kGrouped, kKeyDoors},
                {"DOORYELX", TextureRole::kGrouped, kKeyDoors},
                {"DOORTRK2", TextureRole::kGrouped, kDoorTracks},
                {"SPCDOOR1", TextureRole::kGrouped, kDoors},
                {"M_RDOOR", TextureRole::kGrouped, kDoors},
                {"AQLITE01", TextureRole::kGrouped, kLights},
                {"TEKLITE", TextureRole::kGrouped, kLights},
                {"STEPTOP", TextureRole::kGrouped, kSteps},
                {"SKY1", TextureRole::kSky},
                {"P-SKY2", TextureRole::kSky},
                // Holes join the detail walls, where the grates stand,
                // whatever they look like.
                {"MIDBARS1", TextureRole::kGrouped, kWalls10},
                // Not composed, so whether it has holes is not known.
                {"UNSEEN", TextureRole::kWithoutLook},
                {"DOORUNSN", TextureRole::kWithoutLook},
                {"TEKWALL2", TextureRole::kTableName}});
  EXPECT_EQ(groups.places[19].role, TextureRole::kRepeated);
  const int on = list.NumberOf("SW2PANEL");
  EXPECT_EQ(groups.switchPairOf[list.NumberOf("SW1PANEL")], on);
  EXPECT_EQ(groups.switchPairOf[on], list.NumberOf("SW1PANEL"));
  EXPECT_EQ(groups.switchPairOf[list.NumberOf("SW1LONELY")], -1);
}

// The engines animate by texture number, first to last: whatever lies
// between belongs to the range, whatever its name.
TEST(GroupEveryTextureTest, TexturesOfAnAnimatedRangeStay) {
  ListBuilder list;
  list.Add("AASHITTY")
      .Add("FIREWALA")
      .Add("FIREWALB")
      .Add("FIREWALL")  // a table name, which keeps its group but burns
      .Add("LAVA1")
      .Add("ODDONE")
      .Add("LAVA3")
      .Add("BFALL2")  // its range's first texture is missing
      .Add("BFALL4")
      .Add("ROCKRED3")
      .Add("ROCKRED1")  // a range that ends before it begins
      .Add("BACKWARD")
      .AddWallGroups();
  GameAnimations animations;
  animations.ranges = {{TextureField("LAVA1"), TextureField("LAVA3")},
                       {TextureField("MISSING1"), TextureField("ODDONE")}};
  const EveryTextureGroups groups = list.Group(animations);
  for (const char* animated :
       {"FIREWALA", "FIREWALB", "LAVA1", "ODDONE", "LAVA3"}) {
    EXPECT_EQ(groups.places[list.NumberOf(animated)].role,
              TextureRole::kAnimated)
        << animated;
    EXPECT_FALSE(groups.drawable[list.NumberOf(animated)]) << animated;
  }
  const int fire = list.NumberOf("FIREWALL");
  EXPECT_EQ(groups.places[fire].role, TextureRole::kTableName);
  EXPECT_EQ(groups.kinds[fire].surface, WallSurface::kAnimated);
  EXPECT_FALSE(groups.drawable[fire]);
  for (const char* wall : {"BFALL2", "BFALL4", "BACKWARD"}) {
    EXPECT_EQ(groups.places[list.NumberOf(wall)].role, TextureRole::kGrouped)
        << wall;
  }
}

// Every pair of the SWITCHES lump joins the switches, as every pair of
// SW1 and SW2 halves does; texture 0 is no switch's other half.
TEST(GroupEveryTextureTest, SwitchesLumpPairsJoinTheSwitches) {
  ListBuilder list;
  list.Add("PANELON")
      .Add("PANELOFF")
      .Add("LEVEROFF")
      .Add("LEVERON")
      .Add("HALFOFF")
      .Add("SW1CMT")
      .Add("SW2CMT")
      .Add("SW1COMM")
      .AddWallGroups();
  GameAnimations animations;
  animations.switches = {{TextureField("LEVEROFF"), TextureField("LEVERON")},
                         {TextureField("HALFOFF"), TextureField("GONE")},
                         {TextureField("PANELOFF"), TextureField("PANELON")}};
  const EveryTextureGroups groups = list.Group(animations);
  ExpectPlaces(list, groups,
               {{"LEVEROFF", TextureRole::kGrouped, kSwitches},
                {"LEVERON", TextureRole::kGrouped, kSwitches},
                {"PANELOFF", TextureRole::kGrouped, kWalls6},
                {"HALFOFF", TextureRole::kGrouped, kWalls6},
                {"SW1CMT", TextureRole::kTableName},
                {"SW1COMM", TextureRole::kTableName}});
  EXPECT_EQ(groups.switchPairOf[list.NumberOf("LEVEROFF")],
            list.NumberOf("LEVERON"));
  EXPECT_EQ(groups.switchPairOf[list.NumberOf("SW1CMT")],
            list.NumberOf("SW2CMT"));
  EXPECT_TRUE(groups.drawable[list.NumberOf("TEKWALL1")]);
  EXPECT_FALSE(groups.drawable[0]);  // texture 0, though a wall
}

std::vector<std::string> Fields(std::initializer_list<const char*> names) {
  std::vector<std::string> fields;
  for (const char* name : names) fields.push_back(TextureField(name));
  return fields;
}

// A switch is drawn only where it turns in the game being played: both its
// halves in the list and whole, in the engines' own list for the game's
// mode, and where the game has a SWITCHES lump, in the lump for that mode
// too. The others keep their places, and their fields may still be given
// a switch that turns.
TEST(GroupEveryTextureTest, DrawsOnlySwitchesThatTurnInTheGame) {
  ListBuilder list;
  list.Add("AASHITTY")
      .Add("SW1BRCOM")  // shareware
      .Add("SW2BRCOM")
      .Add("SW1CMT")  // registered, and a table name
      .Add("SW2CMT")
      .Add("SW1ZIM")  // DOOM II
      .Add("SW2ZIM")
      .Add("SW1TSKUL", Colour(40, 0, 0), true)  // holes
      .Add("SW2TSKUL")
      .Add("SW1UNSN")
      .Add("SW2UNSN", std::nullopt)  // one half not composed
      .Add("LEVEROFF")               // a pair only of the lump
      .Add("LEVERON")
      .AddWallGroups();
  const auto lump = [](std::vector<SwitchPair> pairs) {
    for (SwitchPair& pair : pairs) {
      pair.off = TextureField(pair.off);
      pair.on = TextureField(pair.on);
    }
    return std::optional(pairs);
  };
  struct Case {
    const char* what;
    GameMode mode;
    std::optional<std::vector<SwitchPair>> switches;
    std::vector<std::string> drawn;
  };
  const Case cases[] = {
      {"shareware", GameMode::kShareware, std::nullopt,
       Fields({"SW1BRCOM", "SW2BRCOM"})},
      {"registered", GameMode::kRegistered, std::nullopt,
       Fields({"SW1BRCOM", "SW2BRCOM", "SW1CMT", "SW2CMT"})},
      {"DOOM II", GameMode::kCommercial, std::nullopt,
       Fields(
           {"SW1BRCOM", "SW2BRCOM", "SW1CMT", "SW2CMT", "SW1ZIM", "SW2ZIM"})},
      {"DOOM II with a lump", GameMode::kCommercial,
       lump({{"SW1BRCOM", "SW2BRCOM", 1},
             {"SW1ZIM", "SW2ZIM", 3},
             {"LEVEROFF", "LEVERON", 1}}),
       Fields({"SW1BRCOM", "SW2BRCOM", "SW1ZIM", "SW2ZIM"})},
      {"a lump of a later game's switches", GameMode::kRegistered,
       lump({{"SW1BRCOM", "SW2BRCOM", 3}, {"SW1CMT", "SW2CMT", -1}}),
       Fields({"SW1CMT", "SW2CMT"})},
      {"an empty lump", GameMode::kCommercial, lump({}), {}},
  };
  for (const Case& c : cases) {
    GameAnimations animations;
    animations.switches = c.switches;
    const EveryTextureGroups groups = list.Group(animations, c.mode);
    std::vector<std::string> drawn;
    for (const std::string& name :
         Fields({"SW1BRCOM", "SW2BRCOM", "SW1CMT", "SW2CMT", "SW1ZIM", "SW2ZIM",
                 "SW1TSKUL", "SW2TSKUL", "SW1UNSN", "SW2UNSN", "LEVEROFF",
                 "LEVERON"})) {
      // Without the lump the levers are walls, drawn as walls are.
      const int number = list.NumberOf(name);
      if (groups.switchPairOf[number] >= 0 && groups.drawable[number]) {
        drawn.push_back(name);
      }
    }
    EXPECT_EQ(drawn, c.drawn) << c.what;
    for (const char* name : {"SW1ZIM", "SW2TSKUL", "LEVERON"}) {
      EXPECT_EQ(groups.places[list.NumberOf(name)].role, TextureRole::kGrouped)
          << c.what << ": " << name;
    }
  }
}

// What a texture tells a player: holes from its composed texture, or from
// its name where it has none; fire from the animated ranges, the table's
// names too; a key's colour or the way out from its name.
TEST(GroupEveryTextureTest, ReadsWhatEachTextureTellsAPlayer) {
  ListBuilder list;
  list.Add("AASHITTY")
      .Add("MIDGRATE", Colour(30, 0, 0), true)
      .Add("MIDVINE2", std::nullopt)
      .Add("GSTONE1", Colour(40, 0, 0), true)  // a WAD's own, with holes
      .Add("FIREWALA")
      .Add("FIREWALL")
      .Add("DOORBLU2")
      .Add("M_YDOOR")
      .Add("DOORRED")
      .Add("EXITSIGN")
      .Add("SW2EXIT")
      .Add("STARTAN3")
      .AddWallGroups();
  const EveryTextureGroups groups = list.Group();
  struct Case {
    const char* name;
    WallKind kind;
  };
  const Case cases[] = {
      {"MIDGRATE", {WallSurface::kSeeThrough, WallCue::kNone}},
      {"MIDVINE2", {WallSurface::kSeeThrough, WallCue::kNone}},
      {"GSTONE1", {WallSurface::kSeeThrough, WallCue::kNone}},
      {"FIREWALA", {WallSurface::kAnimated, WallCue::kNone}},
      {"FIREWALL", {WallSurface::kAnimated, WallCue::kNone}},
      {"DOORBLU2", {WallSurface::kSolid, WallCue::kBlueKey}},
      {"M_YDOOR", {WallSurface::kSolid, WallCue::kYellowKey}},
      {"DOORRED", {WallSurface::kSolid, WallCue::kRedKey}},
      {"EXITSIGN", {WallSurface::kSolid, WallCue::kExit}},
      {"SW2EXIT", {WallSurface::kSolid, WallCue::kExit}},
      {"STARTAN3", {WallSurface::kSolid, WallCue::kNone}},
  };
  for (const Case& c : cases) {
    const WallKind kind = groups.kinds[list.NumberOf(c.name)];
    EXPECT_EQ(static_cast<int>(kind.surface), static_cast<int>(c.kind.surface))
        << c.name;
    EXPECT_EQ(static_cast<int>(kind.cue), static_cast<int>(c.kind.cue))
        << c.name;
  }
}

// A wall joins the group whose three nearest looks lie nearest on the mean,
// not the group of the single nearest, which may be an odd member.
TEST(GroupEveryTextureTest, WallsJoinTheGroupTheyLookMostLike) {
  // SKINFACE has the very look of NEWBROWN. Group 10's mean for NEWBROWN still takes in two red
  // members, whose a is over 40 higher, while group 9 offers three browns, so group 9 wins. For
  // NEWRED the three reds are nearest, and SKINFACE, the fourth member, is left out of the mean.
  ListBuilder list;
  list.Add("AASHITTY")
      .AddWallGroups()
      .Add("SKINFACE", Colour(35, 8, 20))  // a brown member of group 10
      .Add("NEWGREY", Colour(51, 1, 0))
      .Add("NEWBROWN", Colour(35, 8, 20))
      .Add("NEWRED", Colour(32, 47, 29));
  const EveryTextureGroups groups = list.Group();
  ExpectPlaces(list, groups,
               {{"NEWGREY", TextureRole::kGrouped, kWalls6},
                {"NEWBROWN", TextureRole::kGrouped, kWalls9},
                {"NEWRED", TextureRole::kGrouped, kWalls10}});
}

}  // namespace
}  // namespace kv
