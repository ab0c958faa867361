// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/draw_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::TextureField;

constexpr TextureGroupId kSwitches = TextureGroupId::kSwitches,
                         kDoors = TextureGroupId::kDoors,
                         kWalls6 = TextureGroupId::kTechWalls,
                         kWalls9 = TextureGroupId::kPlainWalls;

Look Grey(double lightness) { return {{lightness, 0, 0}, 10}; }

}  // namespace

void PrintTo(const JoiningName& name, std::ostream* os) {
  *os << name.name.c_str() << " in " << GroupOf(name.group).name;
}

namespace {

// A texture list built name by name, each with its size and look.
class ListBuilder {
 public:
  ListBuilder& Add(const std::string& name, std::optional<Look> look = Grey(50),
                   TextureSize size = {64, 128}, bool seeThrough = false) {
    list_.push_back({TextureField(name), size.width, size.height, {}});
    looks_.push_back({look, seeThrough});
    return *this;
  }
  DrawRule Choose(const DrawOptions& options,
                  const GameAnimations& animations = {}) const {
    return DrawRule::OfWholeList(options, list_, looks_, animations,
                                 GameMode::kCommercial);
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

constexpr DrawOptions kEveryTexture{.names = DrawnNames::kEveryTexture};

// Whether the rule lets a name be drawn at all, for a slot of its own name.
bool Drawable(const DrawRule& rule, const char* name) {
  return rule.MayGive(TextureField(name), TextureField(name));
}

TEST(DrawRuleTest, OfTableNamesDrawsTheTableNamesTheListDefinesButItsFirst) {
  const std::vector<TextureLayout> list = {
      {TextureField("AASTINKY"), 24, 72, {}},
      {TextureField("STARTAN3"), 128, 128, {}},
      {TextureField("BROWN1"), 128, 128, {}},
      {TextureField("NOTINTAB"), 64, 64, {}}};
  const DrawRule rule = DrawRule::OfTableNames({}, list);
  EXPECT_TRUE(rule.knowsList());
  EXPECT_FALSE(Drawable(rule, "AASTINKY")) << "texture number 0";
  EXPECT_TRUE(Drawable(rule, "STARTAN3"));
  EXPECT_TRUE(Drawable(rule, "BROWN1"));
  EXPECT_FALSE(Drawable(rule, "SW1BRN1")) << "not in the list";
  EXPECT_FALSE(Drawable(rule, "NOTINTAB")) << "not in the table";
  const DrawRule anything;
  EXPECT_FALSE(anything.knowsList());
  EXPECT_TRUE(Drawable(anything, "SW1BRN1")) << "no list, every name";
}

// With --same-size a slot takes only a name of its own size, and one whose
// name the list does not define none.
TEST(DrawRuleTest, OfTableNamesKeepsSizesOnlyWithSameSize) {
  const std::vector<TextureLayout> list = {
      {TextureField("AASTINKY"), 24, 72, {}},
      {TextureField("STARTAN3"), 128, 128, {}},
      {TextureField("BROWN1"), 128, 128, {}},
      {TextureField("BROWN96"), 64, 128, {}},
      {TextureField("BROWN96"), 128, 128, {}}};  // the game finds the first
  const DrawRule same =
      DrawRule::OfTableNames({.size = SizeRule::kSameSize}, list);
  const DrawRule any = DrawRule::OfTableNames({}, list);
  const auto field = [](const char* name) { return TextureField(name); };
  EXPECT_TRUE(same.MayGive(field("STARTAN3"), field("BROWN1")));
  EXPECT_FALSE(same.MayGive(field("STARTAN3"), field("BROWN96")));
  EXPECT_FALSE(same.MayGive(field("SW1BRN1"), field("BROWN1")));
  EXPECT_TRUE(any.MayGive(field("STARTAN3"), field("BROWN96")));
  EXPECT_TRUE(any.MayGive(field("SW1BRN1"), field("BROWN1")));
}

TEST(DrawRuleTest, WithoutEveryTextureDrawsTheTableNamesOfTheList) {
  const DrawRule rule = MixedList().Choose({.look = LookRule::kSameLook});
  EXPECT_TRUE(rule.joining().empty());
  for (const char* name : {"STARTAN3", "BROWN1", "STARG3", "SW1COMM"}) {
    EXPECT_TRUE(Drawable(rule, name)) << name;
  }
  // Texture 0, names of no table, and names the list lacks.
  for (const char* name : {"AASTINKY", "NEWGREY", "SW1PANEL", "DOOR1"}) {
    EXPECT_FALSE(Drawable(rule, name)) << name;
  }
}

TEST(DrawRuleTest, EveryTextureJoinsWhatTheGroupingPlaces) {
  const DrawRule rule = MixedList().Choose(kEveryTexture, LavaFlows());
  // In texture number order; the lone switch, the animated textures, the
  // textures without a look and the second definition join nothing. SW2CMT
  // is no name of the table, though SW1CMT is.
  const std::vector<JoiningName> expected = {
      {TextureField("SW2CMT"), kSwitches},
      {TextureField("SW2PANEL"), kSwitches},
      {TextureField("SPCDOOR1"), kDoors},
      {TextureField("NEWGREY"), kWalls6},
      {TextureField("NEWBROWN"), kWalls9},
  };
  EXPECT_EQ(rule.joining(), expected);
  for (const char* name : {"STARTAN3", "STARG3", "SW1CMT", "SW2CMT", "SPCDOOR1",
                           "NEWGREY", "NEWBROWN"}) {
    EXPECT_TRUE(Drawable(rule, name)) << name;
  }
  // A table switch without its other half would stop turning, and SW2PANEL
  // would turn into a texture that cannot be composed.
  for (const char* name : {"AASTINKY", "SW1COMM", "SW1PANEL", "SW2PANEL",
                           "SW1LONE", "LAVA1", "LAVA2", "UNSEEN"}) {
    EXPECT_FALSE(Drawable(rule, name)) << name;
  }
}

std::vector<std::string> Fields(std::initializer_list<const char*> names) {
  std::vector<std::string> fields;
  for (const char* name : names) fields.push_back(TextureField(name));
  return fields;
}

// For each member of a group, by place, which members it may be given.
std::vector<std::vector<bool>> CandidatesIn(
    const DrawRule& rule, const std::vector<std::string>& members) {
  const GroupChoices choices = rule.ChoicesIn(members);
  std::vector<std::vector<bool>> candidates(members.size());
  for (std::size_t place = 0; place < members.size(); ++place) {
    for (std::size_t other = 0; other < members.size(); ++other) {
      candidates[place].push_back(choices.MayGive(place, other));
    }
    EXPECT_EQ(choices.HasChoice(place),
              std::find(candidates[place].begin(), candidates[place].end(),
                        true) != candidates[place].end())
        << place;
  }
  return candidates;
}

TEST(DrawRuleTest, SizesAndLooksAreThoseOfEachNamesFirstDefinition) {
  const DrawRule rule = MixedList().Choose({.names = DrawnNames::kEveryTexture,
                                            .size = SizeRule::kSameSize,
                                            .look = LookRule::kSameLook});
  // NEWGREY is 128 by 128 and of lightness 51 where the game finds it; its
  // second definition, 32 by 32 and of lightness 90, is never found.
  const std::vector<std::string> members =
      Fields({"STARTAN3", "NEWGREY", "BROWN1", "STARG3", "DOOR1"});
  const std::vector<std::vector<bool>> candidates = CandidatesIn(rule, members);
  EXPECT_EQ(candidates[0],
            (std::vector<bool>{false, true, false, false, false}))
      << "STARTAN3 takes the grey of its size, and never itself";
  EXPECT_EQ(candidates[1],
            (std::vector<bool>{true, false, false, false, false}))
      << "NEWGREY";
  EXPECT_EQ(candidates[2],
            (std::vector<bool>{false, false, true, false, false}))
      << "BROWN1 shares its size only with STARG3, which has no look, and "
         "so keeps its own";
  EXPECT_EQ(candidates[3], (std::vector<bool>(5))) << "STARG3 has no look";
  EXPECT_EQ(candidates[4], (std::vector<bool>(5))) << "DOOR1 is not defined";
}

// The nearest are chosen among what the rule allows, each name once, a
// name held twice still standing twice.
TEST(DrawRuleTest, ChoosesTheNearestLooksAmongWhatMayBeGiven) {
  ListBuilder list;
  list.Add("AASTINKY");
  const char* greys[] = {"GRAY1", "GRAY2", "GRAY4",
                         "GRAY5", "GRAY7", "GRAYBIG"};
  for (int i = 0; i < 6; ++i) list.Add(greys[i], Grey(50 + 2 * i));
  const DrawRule rule = list.Choose({.look = LookRule::kSameLook});
  const std::vector<std::string> members =
      Fields({"GRAY1", "GRAY2", "GRAY4", "GRAY4", "GRAY5", "GRAY7", "GRAYBIG"});
  EXPECT_EQ(CandidatesIn(rule, members)[0],
            (std::vector<bool>{false, true, true, true, true, true, false}));
}

// A slot takes a name only of its own kind, in every run: read from the
// names where only the table's names are drawn, and with every texture
// from the composed textures (holes), the animated ranges and the names.
TEST(DrawRuleTest, GivesASlotOnlyNamesOfItsOwnKind) {
  ListBuilder tableList;
  tableList.Add("AASTINKY");
  for (const char* name :
       {"MIDGRATE", "MIDVINE2", "GSTONE1", "DOORRED", "DOORRED2", "DOORYEL",
        "DOORBLU", "DOORBLU2", "SW1EXIT", "SW1BRCOM", "EXITDOOR", "DOOR1",
        "GRAYVINE", "FIRELAVA", "STARTAN3", "TEKWALL1"}) {
    tableList.Add(name);
  }
  const DrawRule ofTheTable = tableList.Choose({});
  const DrawRule noList;
  struct Case {
    const char* slot;
    const char* candidate;
    bool may;
  };
  const Case tableCases[] = {
      {"MIDGRATE", "MIDVINE2", true},
      {"MIDGRATE", "GSTONE1", false},
      {"GSTONE1", "MIDGRATE", false},
      {"DOORRED", "DOORRED2", true},
      {"DOORRED", "DOORYEL", false},
      {"DOORBLU2", "DOORBLU", true},
      {"DOORYEL", "DOORBLU", false},
      {"DOORBLU", "STARTAN3", false},
      {"SW1EXIT", "SW1EXIT", true},
      {"SW1EXIT", "SW1BRCOM", false},
      {"SW1BRCOM", "SW1EXIT", false},
      {"EXITDOOR", "DOOR1", false},
      {"DOOR1", "EXITDOOR", false},
      {"STARTAN3", "TEKWALL1", true},
      // The table's fire keeps the original's groups.
      {"GRAYVINE", "FIRELAVA", true},
      {"FIRELAVA", "GRAYVINE", true},
  };
  for (const Case& c : tableCases) {
    for (const DrawRule* rule : {&ofTheTable, &noList}) {
      EXPECT_EQ(rule->MayGive(TextureField(c.slot), TextureField(c.candidate)),
                c.may)
          << c.slot << " given " << c.candidate
          << (rule == &noList ? " without a list" : "");
    }
  }

  ListBuilder everyList;
  everyList.Add("AASTINKY")
      .Add("MIDGRATE", Grey(30), {128, 128}, true)
      .Add("MIDBARS1", Grey(31), {128, 128}, true)
      .Add("GSTONE1", Grey(32), {128, 128})
      .Add("FIRELAV3")
      .Add("FIRELAVA")
      .Add("GRAYVINE")
      .Add("DOORRED")
      .Add("M_RDOOR")
      .Add("EXITSIGN")
      .Add("EXITSTON")
      .Add("STARTAN3");
  const DrawRule ofEvery = everyList.Choose(kEveryTexture);
  const Case everyCases[] = {
      {"MIDGRATE", "MIDBARS1", true},  {"MIDBARS1", "GSTONE1", false},
      {"GSTONE1", "MIDBARS1", false},  {"GRAYVINE", "FIRELAVA", false},
      {"FIRELAVA", "GRAYVINE", false}, {"FIRELAVA", "FIRELAV3", false},
      {"DOORRED", "M_RDOOR", true},    {"EXITSIGN", "EXITSTON", true},
      {"EXITSIGN", "STARTAN3", false}, {"STARTAN3", "EXITSTON", false},
  };
  for (const Case& c : everyCases) {
    EXPECT_EQ(ofEvery.MayGive(TextureField(c.slot), TextureField(c.candidate)),
              c.may)
        << c.slot << " given " << c.candidate << " with every texture";
  }
}

// With --same-look a slot draws its own name where no other of its kind
// and size has a look to choose by, so that a key's door keeps its colour
// with --same-size, where the doors of one colour differ in width.
TEST(DrawRuleTest, SameLookKeepsTheSlotsOwnNameWhereNoOtherQualifies) {
  ListBuilder list;
  list.Add("AASTINKY")
      .Add("DOORRED", Grey(40), {8, 128})
      .Add("DOORRED2", Grey(41), {16, 128})
      .Add("DOORYEL", Grey(42), {8, 128})
      .Add("DOORYEL2", Grey(43), {16, 128})
      .Add("DOORBLU", Grey(44), {8, 128})
      .Add("DOORBLU2", Grey(45), {16, 128});
  const std::vector<std::string> members = Fields(
      {"DOORRED", "DOORRED2", "DOORYEL", "DOORYEL2", "DOORBLU", "DOORBLU2"});
  const std::vector<std::vector<bool>> anySize =
      CandidatesIn(list.Choose({.look = LookRule::kSameLook}), members);
  const std::vector<std::vector<bool>> sameSize = CandidatesIn(
      list.Choose({.size = SizeRule::kSameSize, .look = LookRule::kSameLook}),
      members);
  EXPECT_EQ(anySize[4],
            (std::vector<bool>{false, false, false, false, false, true}));
  EXPECT_EQ(sameSize[4],
            (std::vector<bool>{false, false, false, false, true, false}));
  EXPECT_EQ(sameSize[1],
            (std::vector<bool>{false, true, false, false, false, false}));
}

// What the note after the run counts: the textures that would have taken
// part but stay for want of a look, each name once.
TEST(DrawRuleTest, CountsTheTexturesLeftForWantOfALook) {
  struct Case {
    const char* what;
    DrawOptions options;
    std::size_t withoutLook;
  };
  const Case cases[] = {
      {"the table's names alone, by any look", {}, 0},
      {"the table's names, by their looks", {.look = LookRule::kSameLook}, 1},
      // UNSEEN and SW1PANEL, which cannot be composed and so stay.
      {"every texture", kEveryTexture, 2},
      // And STARG3, a table name, with no look to choose look-alikes by.
      {"every texture, by their looks",
       {.names = DrawnNames::kEveryTexture, .look = LookRule::kSameLook},
       3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MixedList().Choose(c.options, LavaFlows()).withoutLook(),
              c.withoutLook)
        << c.what;
  }
}

}  // namespace
}  // namespace kv
