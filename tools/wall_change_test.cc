// SPDX-License-Identifier: GPL-2.0-or-later
#include "wall_change.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "looks/colour.h"
#include "support/memory_file_system.h"
#include "support/wad_builder.h"

namespace kv::tools {
namespace {

using testing::PaletteLump;
using testing::PatchNamesLump;
using testing::Sidedef;
using testing::SolidPictureLump;
using testing::WadBuilder;

// A game of three one-colour textures after texture 0: red, dark red and
// blue, in palette indices 1, 2 and 3.
WadBuilder Game() {
  // The last number of a texture's patch entry counts from 0 in PNAMES: DARKRED's 1 is P2, filled
  // with palette index 2, which is {128, 0, 0}. AASTINKY only takes up number 0, so that RED,
  // DARKRED and BLUE come after it.
  WadBuilder game("IWAD");
  game.AddLump("PLAYPAL",
               PaletteLump({{0, 0, 0}, {255, 0, 0}, {128, 0, 0}, {0, 0, 255}}))
      .AddLump("PNAMES", PatchNamesLump({"P1", "P2", "P3"}))
      .AddLump("P1", SolidPictureLump(8, 8, 1))
      .AddLump("P2", SolidPictureLump(8, 8, 2))
      .AddLump("P3", SolidPictureLump(8, 8, 3))
      .AddTextureDefinitions("TEXTURE1", {{"AASTINKY", 8, 8, {{0, 0, 0}}},
                                          {"RED", 8, 8, {{0, 0, 0}}},
                                          {"DARKRED", 8, 8, {{0, 0, 1}}},
                                          {"BLUE", 8, 8, {{0, 0, 2}}}});
  return game;
}

// The records hold 1, 1, 2 and 0 textures, which gives the 4 non-empty fields the tests below
// expect of each level compared.
const std::vector<Sidedef> kBefore = {
    {.upper = "RED"},
    {.middle = "DARKRED"},
    {.upper = "BLUE", .lower = "RED"},
    {},
};

// The mean colour of a one-colour texture is that colour, so this gives the expected distance
// without composing a texture.
double Distance(Rgb one, Rgb other) {
  return ColourDistance(LabOf(one), LabOf(other));
}

class WallChangeTest : public ::testing::Test {
 protected:
  // A test must add BEFORE.WAD to files before it calls this. With no IWAD given, every texture
  // and colour comes from BEFORE.WAD, even for names read from after.
  WallChange Measure(const std::string& after) {
    files.Add("AFTER.WAD", after);
    GameTextures game(files, "BEFORE.WAD", std::nullopt);
    OpenWad afterWad(files, "AFTER.WAD");
    return MeasureWallChange(game, afterWad);
  }
  MemoryFileSystem files;
};

TEST_F(WallChangeTest, CountsTheChangedFieldsAndMeasuresTheirColours) {
  files.Add("BEFORE.WAD", Game().AddLevel("E1M1", kBefore).Build());
  const WallChange change =
      Measure(Game()
                  .AddLevel("E1M1", {{.upper = "DARKRED"},
                                     {.middle = "DARKRED"},
                                     {.upper = "RED", .lower = "NOSUCH"},
                                     {}})
                  .Build());
  EXPECT_EQ(change.fields, 4);
  EXPECT_EQ(change.changed, 3);
  EXPECT_EQ(change.withoutLook, 1);  // NOSUCH is in no list
  const double redToDark = Distance({255, 0, 0}, {128, 0, 0});
  const double blueToRed = Distance({0, 0, 255}, {255, 0, 0});
  // Of the 3 changes, the one to NOSUCH has no distance. The other two stand in record order: RED
  // to DARKRED from the first record, BLUE to RED from the third.
  ASSERT_EQ(change.colourDistances.size(), 2u);
  EXPECT_DOUBLE_EQ(change.colourDistances[0], redToDark);
  EXPECT_DOUBLE_EQ(change.colourDistances[1], blueToRed);
  // One-colour textures differ in mean colour alone.
  EXPECT_DOUBLE_EQ(change.lookDistances[1], blueToRed);
  EXPECT_DOUBLE_EQ(Median(change.colourDistances), (redToDark + blueToRed) / 2);
}

// A run with -o writes only the chosen levels; the others are not counted.
TEST_F(WallChangeTest, ComparesOnlyTheLevelsThePwadHolds) {
  files.Add("BEFORE.WAD",
            Game().AddLevel("E1M1", kBefore).AddLevel("E1M2", kBefore).Build());
  // This PWAD needs no palette or textures of its own, as its names are looked up in BEFORE.WAD.
  const WallChange change =
      Measure(WadBuilder("PWAD")
                  .AddLevel("E1M2", {{.upper = "BLUE"},
                                     {.middle = "DARKRED"},
                                     {.upper = "BLUE", .lower = "RED"},
                                     {}})
                  .Build());
  // E1M1 would have made it 8.
  EXPECT_EQ(change.fields, 4);
  EXPECT_EQ(change.changed, 1);
}

TEST_F(WallChangeTest, ALevelOfAnotherSizeIsNoRunsWork) {
  files.Add("BEFORE.WAD", Game().AddLevel("E1M1", kBefore).Build());
  // One record stands against four, so the size check throws before any field is compared.
  EXPECT_THROW(Measure(Game().AddLevel("E1M1", {{}}).Build()),
               std::runtime_error);
}

TEST(MedianTest, TakesTheMiddleOrTheMeanOfTheMiddleTwo) {
  EXPECT_EQ(Median({}), 0);
  EXPECT_EQ(Median({5, 1, 3}), 3);
  // Sorted to 1, 2, 3, 4, the middle two are 2 and 3.
  EXPECT_EQ(Median({4, 1, 3, 2}), 2.5);
}

}  // namespace
}  // namespace kv::tools
