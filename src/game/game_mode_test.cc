// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/game_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "support/wad_builder.h"
#include "wad/wad_file.h"

namespace kv {
namespace {

using testing::WadBuilder;

GameMode ModeOfLevels(const std::vector<std::string>& markers) {
  WadBuilder builder("IWAD");
  builder.AddLump("PLAYPAL", "");
  for (const std::string& marker : markers) {
    builder.AddLevel(marker, {{.upper = "STARTAN3"}});
  }
  MemoryFileSystem files;
  files.Add("GAME.WAD", builder.Build());
  WadFile wad = WadFile::Open(files, "GAME.WAD", FileAccess::kRead, "GAME.WAD");
  return GameModeOf(ScanDirectory(wad));
}

TEST(GameModeOf, TellsTheGameByItsLevels) {
  struct Case {
    std::vector<std::string> markers;
    GameMode mode;
  };
  const Case cases[] = {
      {{"E1M1", "E1M9"}, GameMode::kShareware},
      {{"E1M1", "E2M1"}, GameMode::kRegistered},
      {{"E3M5"}, GameMode::kRegistered},          // a map WAD of world 3 alone
      {{"E1M1", "E4M9"}, GameMode::kRegistered},  // Ultimate DOOM
      {{"MAP01", "MAP32"}, GameMode::kCommercial},
      // Named to the player as ExMy levels, as the run names them.
      {{"MAP01", "E1M1"}, GameMode::kShareware},
      // MAP00 is no level, and a WAD of none turns the fewest switches.
      {{"MAP00"}, GameMode::kShareware},
      {{}, GameMode::kShareware},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModeOfLevels(c.markers), c.mode)
        << ::testing::PrintToString(c.markers);
  }
}

}  // namespace
}  // namespace kv
