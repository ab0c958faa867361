// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the fuzz target's seed corpus into a folder: WADs shaped like the
// test fixtures, each behind the two bytes that choose the level range and
// whether the levels are written out.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/wad_builder.h"

namespace {

using kv::testing::Sidedef;
using kv::testing::WadBuilder;

std::vector<Sidedef> MixedSidedefs() {
  return {{.upper = "STARTAN3", .lower = "-", .middle = "STARG3"},
          {.upper = "-", .lower = "SW1BRN1"},
          {.upper = "-", .lower = "-", .middle = "BROWN1"},
          {.upper = "SLADSKUL", .lower = "DOOR1"},
          {.upper = "-", .lower = "-", .middle = "-"},
          {.upper = "LITE3", .lower = "STEP6", .middle = "SKY1"}};
}

std::string GameWad(int worlds, bool mapNames) {
  WadBuilder builder("IWAD");
  builder.AddLump("PLAYPAL", std::string(64, '\0'));
  for (int n = 1; n <= 9 * worlds; ++n) {
    const std::string marker =
        mapNames ? (n < 10 ? "MAP0" : "MAP") + std::to_string(n)
                 : "E" + std::to_string((n - 1) / 9 + 1) + "M" +
                       std::to_string((n - 1) % 9 + 1);
    builder.AddLevel(marker, MixedSidedefs());
  }
  builder.AddTextureLump("TEXTURE1",
                         {"STARTAN3", "BROWN1", "SW1BRN1", "LITE3"});
  return builder.Build();
}

// A game whose textures have looks: a palette, patches and a list of table
// names and others, a switch pair, a step, a flow and one without a look
// among them, for the runs with --every-texture and --same-look.
std::string GameWithLooks() {
  using kv::testing::PaletteLump;
  using kv::testing::PatchNamesLump;
  using kv::testing::SolidPictureLump;
  WadBuilder builder("IWAD");
  builder.AddLump("PLAYPAL", PaletteLump({{0, 0, 0},
                                          {120, 120, 120},
                                          {128, 100, 60},
                                          {200, 40, 40},
                                          {40, 40, 200}}));
  for (int n = 1; n <= 9; ++n) {
    builder.AddLevel(std::string("MAP0").append(std::to_string(n)),
                     MixedSidedefs());
  }
  builder
      .AddLump("PNAMES",
               PatchNamesLump({"GREY", "BROWN", "RED", "BLUE", "GONE"}))
      .AddLump("GREY", SolidPictureLump(16, 16, 1))
      .AddLump("BROWN", SolidPictureLump(16, 16, 2))
      .AddLump("RED", SolidPictureLump(8, 16, 3))
      .AddLump("BLUE", SolidPictureLump(16, 16, 4))
      .AddTextureDefinitions("TEXTURE1",
                             {{"AASTINKY", 16, 16, {{0, 0, 0}}},
                              {"STARTAN3", 16, 16, {{0, 0, 0}}},
                              {"STARG3", 16, 16, {{0, 0, 1}}},
                              {"BROWN1", 16, 16, {{0, 0, 1}}},
                              {"GRAY1", 16, 16, {{0, 0, 0}}},
                              {"SW1BRN1", 16, 16, {{0, 0, 2}}},
                              {"SW2BRN1", 16, 16, {{0, 0, 2}}},
                              {"SW1NEW", 8, 16, {{0, 0, 2}}},
                              {"SW2NEW", 8, 16, {{0, 0, 2}}},
                              {"STEPNEW", 16, 16, {{0, 0, 1}}},
                              {"MYWALL", 16, 16, {{0, 0, 1}, {8, 0, 2}}},
                              {"FIREBLU1", 16, 16, {{0, 0, 3}}},
                              {"FIREBLU2", 16, 16, {{0, 0, 3}}},
                              {"NOLOOK", 16, 16, {{0, 0, 4}}}});
  return builder.Build();
}

// A game with flats of its own, and levels whose sectors lie under the sky,
// over slime, on a pad and on floors that hurt, for the run with --flats.
std::string GameWithFlats() {
  using kv::testing::Sector;
  WadBuilder builder("IWAD");
  builder.AddLump("PLAYPAL", std::string(768, '\1')).AddLump("F_START", "");
  char index = 1;
  for (const char* name :
       {"FLOOR4_8", "FLAT1", "CEIL5_2", "CEIL5_1", "TLITE6_1", "TLITE6_4",
        "GRASS1", "F_SKY1", "NUKAGE1", "NUKAGE2", "NUKAGE3", "GATE1"}) {
    builder.AddLump(name, std::string(4096, index++));
  }
  builder.AddLump("F_END", "");
  const std::vector<Sector> sectors = {
      {.floor = "FLOOR4_8", .ceiling = "F_SKY1"},
      {.floor = "NUKAGE1", .ceiling = "TLITE6_1", .special = 7},
      {.floor = "FLAT1", .ceiling = "CEIL5_2", .special = 0x45},
      {.floor = "GATE1", .ceiling = "CEIL5_1"},
      {.floor = "GRASS1", .ceiling = "TLITE6_4", .special = 0x1000},
      {.floor = "CEIL5_2", .ceiling = "FLAT1"}};
  for (int n = 1; n <= 9; ++n) {
    builder.AddLevel("E1M" + std::to_string(n), MixedSidedefs(), sectors);
  }
  builder.AddTextureLump("TEXTURE1",
                         {"STARTAN3", "BROWN1", "SW1BRN1", "LITE3"});
  return builder.Build();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: make_fuzz_corpus FOLDER\n";
    return 2;
  }
  // The first byte is the first level, 0-based in play order, plus 81 to
  // keep groups and 162 for a dry run; the second twice the count of levels
  // after it, plus 1 to write them out.
  auto choice = [](int first, int more, bool out) {
    return std::string{static_cast<char>(first),
                       static_cast<char>(2 * more + (out ? 1 : 0))};
  };
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"three_worlds", choice(0, 26, false) + GameWad(3, false)},
      {"three_worlds_written_out", choice(0, 26, true) + GameWad(3, false)},
      {"one_world", choice(5, 0, false) + GameWad(1, false)},
      {"map_names", choice(21, 1, true) + GameWad(3, true)},
      {"nine_worlds_written_out", choice(30, 50, true) + GameWad(9, false)},
      {"pwad_one_level",
       choice(0, 0, true) +
           WadBuilder("PWAD").AddLevel("E1M1", MixedSidedefs()).Build()},
      {"empty", choice(0, 0, false)},
      // Past the 81 levels the first byte keeps groups, makes a dry run, or
      // both.
      {"three_worlds_kept", choice(81, 26, false) + GameWad(3, false)},
      {"map_names_dry_run_written_out",
       choice(162 + 21, 1, true) + GameWad(3, true)},
      {"one_world_kept_dry_run", choice(243 + 5, 0, false) + GameWad(1, false)},
      // The further run with both looks options (the two choice bytes'
      // exclusive-or ends in binary 11), in place and written out.
      {"looks_game", choice(3, 4, false) + GameWithLooks()},
      {"looks_game_written_out", choice(2, 4, true) + GameWithLooks()},
      // Every run goes on with --flats; these give it flats to draw.
      {"flats_game", choice(0, 8, false) + GameWithFlats()},
      {"flats_game_written_out", choice(1, 6, true) + GameWithFlats()},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "make_fuzz_corpus: cannot write " << name << '\n';
      return 1;
    }
  }
  return 0;
}
