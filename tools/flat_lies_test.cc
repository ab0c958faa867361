// SPDX-License-Identifier: GPL-2.0-or-later
#include "flat_lies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "support/wad_builder.h"

namespace kv::tools {
namespace {

using testing::Sector;
using testing::WadBuilder;

// A game of flats, each of one colour, the frames of slime among them and
// an ANIMATED lump's range MYFLOW1 to MYFLOW2, with one level of the
// sectors given.
std::string GameWith(const std::vector<Sector>& sectors) {
  WadBuilder game("IWAD");
  game.AddLump("PLAYPAL",
               testing::PaletteLump({{0, 0, 0}, {200, 200, 200}, {40, 40, 40}}))
      .AddTextureLump("TEXTURE1", {"AASTINKY"})
      .AddLump("F_START", "");
  char index = 1;
  for (const char* name :
       {"FLOOR1", "FLOOR2", "F_SKY1", "NUKAGE1", "NUKAGE2", "NUKAGE3", "GATE1",
        "FLAT22", "MYFLOW1", "MYFLOW2"}) {
    game.AddLump(name, std::string(4096, index));
    index = static_cast<char>(3 - index);
  }
  std::string animated(1, '\0');
  animated += testing::TextureField("MYFLOW2") + '\0';
  animated += testing::TextureField("MYFLOW1") + '\0';
  animated += std::string(4, '\x08');
  animated += '\xff';
  game.AddLump("F_END", "").AddLump("ANIMATED", animated);
  game.AddLevel("MAP01", {{.middle = "AASTINKY"}}, sectors);
  return game.Build();
}

FlatLies Count(const std::vector<Sector>& before,
               const std::vector<Sector>& after) {
  MemoryFileSystem files;
  files.Add("BEFORE.WAD", GameWith(before));
  files.Add("AFTER.WAD", GameWith(after));
  GameTextures game(files, "BEFORE.WAD", std::nullopt);
  OpenWad afterWad(files, "AFTER.WAD");
  return CountFlatLies(game, afterWad);
}

// Each changed field tells one thing.
TEST(FlatLiesTest, CountsEachLieWhereTheSectorsShowIt) {
  const std::vector<Sector> before = {
      {.floor = "FLOOR1", .ceiling = "F_SKY1"},
      {.floor = "FLOOR1", .ceiling = "FLOOR2"},
      {.floor = "NUKAGE1", .ceiling = "FLOOR2"},
      {.floor = "GATE1", .ceiling = "FLOOR1"},
      {.floor = "FLOOR1", .ceiling = "FLOOR1", .special = 7},
      {.floor = "FLOOR2", .ceiling = "FLOOR2", .special = 0x40},
      {.floor = "MYFLOW1", .ceiling = "FLOOR1"},
  };
  const std::vector<Sector> after = {
      // A sky lost; a plain change of another colour.
      {.floor = "FLOOR2", .ceiling = "FLOOR1"},
      // A sky made; a name the game lacks.
      {.floor = "F_SKY1", .ceiling = "NOSUCH"},
      // Slime changed; a floor given slime.
      {.floor = "FLOOR2", .ceiling = "NUKAGE3"},
      // A pad changed; a ceiling given Freedoom's pad.
      {.floor = "FLOOR2", .ceiling = "FLAT22"},
      // Floors that hurt changed, by DOOM's special and by Boom's bits; the
      // ceilings above them may.
      {.floor = "FLOOR2", .ceiling = "FLOOR2", .special = 7},
      {.floor = "FLOOR1", .ceiling = "FLOOR1", .special = 0x40},
      // The ANIMATED lump's flow changed; a field that stays.
      {.floor = "FLOOR1", .ceiling = "FLOOR1"},
  };
  const FlatLies lies = Count(before, after);
  // Of the fourteen, the sky, the slime, the pad, the two floors that hurt
  // and the flow are not eligible; every eligible one but the last changed.
  EXPECT_EQ(lies.eligible, 8);
  EXPECT_EQ(lies.eligibleChanged, 7);
  EXPECT_EQ(lies.skies, 2);
  EXPECT_EQ(lies.animations, 3);
  EXPECT_EQ(lies.pads, 2);
  EXPECT_EQ(lies.hurtingFloors, 2);
  EXPECT_EQ(lies.missingNames, 1);
  // FLOOR1 and FLOOR2 lie apart; a flat drawn for one of its own colour
  // (GATE1 for FLOOR2) does not move.
  ASSERT_FALSE(lies.colourDistances.empty());
  EXPECT_GT(lies.colourDistances.front(), 50.0);
}

// A run that changed nothing tells nothing.
TEST(FlatLiesTest, AnUnchangedWadTellsNothing) {
  const std::vector<Sector> sectors = {
      {.floor = "FLOOR1", .ceiling = "F_SKY1"},
      {.floor = "NUKAGE2", .ceiling = "GATE1", .special = 5}};
  const FlatLies lies = Count(sectors, sectors);
  EXPECT_EQ(lies.eligible, 1);
  EXPECT_EQ(lies.eligibleChanged + lies.skies + lies.animations + lies.pads +
                lies.hurtingFloors + lies.missingNames,
            0);
  EXPECT_TRUE(lies.colourDistances.empty());
}

}  // namespace
}  // namespace kv::tools
