// SPDX-License-Identifier: GPL-2.0-or-later
#include "wall_lies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/memory_file_system.h"
#include "support/wad_builder.h"

namespace kv::tools {
namespace {

using testing::PaletteLump;
using testing::PatchNamesLump;
using testing::PictureLump;
using testing::Post;
using testing::Sidedef;
using testing::SidedefsLump;
using testing::SolidPictureLump;
using testing::TextureDefinition;
using testing::WadBuilder;

constexpr std::uint16_t kNoSide = 0xFFFF;

// A level's lines as LINEDEFS stores them, each given by its right and left
// side.
std::string Linedefs(
    const std::vector<std::pair<std::uint16_t, std::uint16_t>>& lines) {
  std::string lump;
  for (const auto& [right, left] : lines) {
    lump.append(10, '\0');
    for (const std::uint16_t side : {right, left}) {
      lump += static_cast<char>(side & 0xFF);
      lump += static_cast<char>(side >> 8);
    }
  }
  return lump;
}

// One side a line: side 0 of a one-sided line, sides 1 and 2 of a
// two-sided one, side 3 of another two-sided one with side 4, and side 5 of
// no line at all.
const std::vector<std::pair<std::uint16_t, std::uint16_t>> kLines = {
    {0, kNoSide}, {1, 2}, {3, 4}};

// A game of solid textures but for the grates, whose patch covers every
// other column, with one level of the sides given. The fire textures lie in
// the engines' range FIREWALA to FIREWALL; the switches are one of the
// shareware game's, DOOM II's SW1ZIM, and a half without the other.
std::string GameWith(const std::string& marker,
                     const std::vector<Sidedef>& sides,
                     const std::optional<std::string>& switches = {}) {
  const std::vector<Post> filled = {{0, std::vector<std::uint8_t>(8, 1)}};
  std::vector<std::vector<Post>> everyOther;
  for (int x = 0; x < 8; ++x) {
    everyOther.push_back(x % 2 ? filled : std::vector<Post>{});
  }
  std::vector<TextureDefinition> textures;
  for (const char* name :
       {"AASTINKY", "SOLID1", "SOLID2", "DOORRED", "DOORBLU", "DOORBLU2",
        "EXITDOOR", "EXITSIGN", "FIREWALA", "FIREWALB", "FIREWALL", "SW1BRCOM",
        "SW2BRCOM", "SW1EXIT", "SW2EXIT", "SW1ZIM", "SW2ZIM", "SW1LONE"}) {
    textures.push_back({name, 8, 8, {{0, 0, 0}}});
  }
  textures.push_back({"GRATE1", 8, 8, {{0, 0, 1}}});
  textures.push_back({"GRATE2", 8, 8, {{0, 0, 1}}});
  WadBuilder game("IWAD");
  game.AddLump("PLAYPAL", PaletteLump({{0, 0, 0}, {200, 200, 200}}))
      .AddLump("PNAMES", PatchNamesLump({"SOLID", "GRATE"}))
      .AddLump("SOLID", SolidPictureLump(8, 8, 1))
      .AddLump("GRATE", PictureLump(8, 8, everyOther))
      .AddTextureDefinitions("TEXTURE1", textures);
  if (switches) game.AddLump("SWITCHES", *switches);
  game.AddLump(marker, "")
      .AddLump("THINGS", "")
      .AddLump("LINEDEFS", Linedefs(kLines))
      .AddLump("SIDEDEFS", SidedefsLump(sides))
      .AddLump("VERTEXES", "");
  return game.Build();
}

// The lies of a run that turned the sides before into those after.
WallLies Count(const std::string& marker, const std::vector<Sidedef>& before,
               const std::vector<Sidedef>& after,
               const std::optional<std::string>& switches = {}) {
  MemoryFileSystem files;
  files.Add("BEFORE.WAD", GameWith(marker, before, switches));
  files.Add("AFTER.WAD", GameWith(marker, after, switches));
  GameTextures game(files, "BEFORE.WAD", std::nullopt);
  OpenWad afterWad(files, "AFTER.WAD");
  return CountWallLies(game, afterWad);
}

// Six sides, as kLines uses them; each changed field tells one thing.
TEST(WallLiesTest, CountsEachLieWhereTheMapShowsIt) {
  const std::vector<Sidedef> before = {
      {.upper = "DOORRED", .lower = "SW1EXIT", .middle = "SOLID1"},
      {.upper = "SOLID1", .lower = "FIREWALL", .middle = "GRATE1"},
      {.upper = "DOORBLU", .lower = "SW1BRCOM", .middle = "SOLID1"},
      {.upper = "EXITDOOR", .lower = "SW1BRCOM", .middle = "GRATE1"},
      {.upper = "SOLID2", .lower = "SOLID1", .middle = "SOLID1"},
      {.middle = "SOLID1"},
  };
  const std::vector<Sidedef> after = {
      // One-sided: a grate on the solid middle, another key's colour, the
      // exit switch made a plain one (which turns in the shareware game).
      {.upper = "DOORBLU", .lower = "SW1BRCOM", .middle = "GRATE1"},
      // A grate on the upper of a two-sided line; fire that burns on; a
      // grate made solid.
      {.upper = "GRATE2", .lower = "FIREWALA", .middle = "SOLID2"},
      // The same key's colour; DOOM II's switch; a wall that starts to burn.
      {.upper = "DOORBLU2", .lower = "SW1ZIM", .middle = "FIREWALB"},
      // An exit cue for another; a switch without its other half; a grate
      // for a grate.
      {.upper = "EXITSIGN", .lower = "SW1LONE", .middle = "GRATE2"},
      // A key's colour where there was none; a plain wall for the other;
      // a grate drawn masked, on a two-sided line's middle.
      {.upper = "DOORRED", .lower = "SOLID2", .middle = "GRATE1"},
      // No line shows it.
      {.middle = "GRATE1"},
  };
  const WallLies lies = Count("E1M1", before, after);
  EXPECT_EQ(lies.fields, 16);
  EXPECT_EQ(lies.changed, 16);
  EXPECT_EQ(lies.holesOnSolidWalls, 2);
  EXPECT_EQ(lies.solidGrates, 1);
  EXPECT_EQ(lies.keyFieldsChanged, 2);
  EXPECT_EQ(lies.otherKeyColours, 2);
  EXPECT_EQ(lies.exitCues, 1);
  EXPECT_EQ(lies.animations, 1);
  EXPECT_EQ(lies.deadSwitches, 2);
}

std::string SwitchRecord(const std::string& off, const std::string& on,
                         std::uint16_t episode) {
  std::string record = off;
  record.resize(9, '\0');
  record += on;
  record.resize(18, '\0');
  record += static_cast<char>(episode & 0xFF);
  record += static_cast<char>(episode >> 8);
  return record;
}

// Whether a switch turns depends on the game: DOOM II's levels turn
// SW1ZIM, and where the game has a SWITCHES lump a switch must stand in it
// too, for a game of its episode.
TEST(WallLiesTest, ASwitchTurnsByTheGamesModeAndItsSwitchesLump) {
  struct Case {
    const char* what;
    std::string marker;
    std::optional<std::string> switches;
    long long deadSwitches;
  };
  const Case cases[] = {
      {"shareware", "E1M1", std::nullopt, 1},
      {"DOOM II", "MAP01", std::nullopt, 0},
      {"a lump of both", "MAP01",
       SwitchRecord("SW1BRCOM", "SW2BRCOM", 1) +
           SwitchRecord("SW1ZIM", "SW2ZIM", 3) + SwitchRecord("", "", 0),
       0},
      {"a lump without SW1ZIM", "MAP01",
       SwitchRecord("SW1BRCOM", "SW2BRCOM", 1) + SwitchRecord("", "", 0), 1},
      {"a lump that turns SW1ZIM in a later game", "MAP01",
       SwitchRecord("SW1BRCOM", "SW2BRCOM", 1) +
           SwitchRecord("SW1ZIM", "SW2ZIM", 4) + SwitchRecord("", "", 0),
       1},
  };
  for (const Case& c : cases) {
    const WallLies lies = Count(c.marker,
                                {{.upper = "SOLID1", .lower = "SOLID1"},
                                 {.upper = "SOLID1", .lower = "SOLID1"}},
                                {{.upper = "SW1BRCOM", .lower = "SW2BRCOM"},
                                 {.upper = "SW1ZIM", .lower = "SOLID1"}},
                                c.switches);
    EXPECT_EQ(lies.deadSwitches, c.deadSwitches) << c.what;
  }
}

}  // namespace
}  // namespace kv::tools
