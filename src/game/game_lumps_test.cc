// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/game_lumps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "support/test_game.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::TestWad;
using testing::WadBuilder;

// The data of the lump a name stands for, or "none".
std::string DataOf(const std::optional<GameLump>& lump) {
  if (!lump) return "none";
  // Reading through the lump's own file at its own offset and length tests all three fields at
  // once: a wrong one gives other text.
  return lump->file->ReadAt(static_cast<std::uint64_t>(lump->filepos),
                            static_cast<std::size_t>(lump->size));
}

class GameLumpsTest : public ::testing::Test {
 protected:
  // A member of the fixture, so that it outlives the WADs each test opens from it as locals.
  MemoryFileSystem files;
};

// FindEach walks the directory backwards, meets the second PNAMES first and then stops looking for
// that name, so "first" is passed over. ANIMATED is never met and its result stays empty.
TEST_F(GameLumpsTest, ANameStandsForItsLastLump) {
  TestWad wad(files, "W.WAD",
              WadBuilder("PWAD")
                  .AddLump("PNAMES", "first")
                  .AddLump("PLAYPAL", "palette")
                  .AddLump("PNAMES", "last")
                  .Build());
  const GameLumps lumps({wad.loaded()});
  EXPECT_EQ(DataOf(testing::FindLump(lumps, "PNAMES")), "last");
  EXPECT_EQ(DataOf(testing::FindLump(lumps, "PLAYPAL")), "palette");
  EXPECT_EQ(DataOf(testing::FindLump(lumps, "ANIMATED")), "none");
}

// The WAD is searched before the game and settles WALL1 with its later entry. PLAYPAL and WALL2
// are still missing then and come from the game; NONE is left without a lump.
TEST_F(GameLumpsTest, TheWadsLumpsWinOverTheGamesAndTheRestComeFromIt) {
  TestWad iwad(files, "G.WAD",
               WadBuilder("IWAD")
                   .AddLump("PLAYPAL", "game's palette")
                   .AddLump("WALL1", "game's wall")
                   .AddLump("WALL2", "game's other wall")
                   .Build());
  TestWad wad(files, "W.WAD",
              WadBuilder("PWAD")
                  .AddLump("WALL1", "own wall")
                  .AddLump("WALL1", "own later wall")
                  .Build());
  const GameLumps lumps({iwad.loaded(), wad.loaded()});
  const std::vector<std::string> names = {"WALL1", "PLAYPAL", "WALL2", "NONE"};
  const std::vector<std::optional<GameLump>> found = lumps.FindEach(names);
  // Asserted, as the lines below index the result.
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(DataOf(found[0]), "own later wall");
  EXPECT_EQ(found[0]->file, &wad.file());
  EXPECT_EQ(DataOf(found[1]), "game's palette");
  EXPECT_EQ(found[1]->file, &iwad.file());
  EXPECT_EQ(DataOf(found[2]), "game's other wall");
  EXPECT_EQ(DataOf(found[3]), "none");
}

// As chocolate-doom compares them: "wall1" in a PNAMES finds WALL1, and a
// name ends at its first NUL, whatever follows.
TEST_F(GameLumpsTest, NamesCompareWithoutCaseUpToTheFirstNul) {
  // The explicit length of 8 keeps the NUL and the XY after it in the name; built from the bare
  // literal, the string would end at WALL2 and test nothing about trailing bytes.
  TestWad wad(files, "W.WAD",
              WadBuilder("PWAD")
                  .AddLump("wall1", "lower-case entry")
                  .AddLump(std::string("WALL2\0XY", 8), "trailing bytes")
                  .Build());
  const GameLumps lumps({wad.loaded()});
  // The second WALL1 is not searched for again: it takes a copy of what the first asker, at index
  // 0, was given.
  const std::vector<std::string> names = {
      "WALL1", std::string("wall2\0\0\0", 8), "WALL1", ""};
  const std::vector<std::optional<GameLump>> found = lumps.FindEach(names);
  EXPECT_EQ(DataOf(found[0]), "lower-case entry");
  EXPECT_EQ(DataOf(found[1]), "trailing bytes");
  EXPECT_EQ(DataOf(found[2]), "lower-case entry");  // asked twice
  EXPECT_EQ(DataOf(found[3]), "none");              // an empty name
}

// Directories of today's WADs hold thousands of entries, more than one
// window of them.
TEST_F(GameLumpsTest, FindsLumpsInEveryWindowOfALongDirectory) {
  // 9002 entries in all. FIRST stands at the very start, so the backward walk has to pass every
  // filler before it can stop.
  WadBuilder builder("PWAD");
  builder.AddLump("FIRST", "at the start");
  for (int i = 0; i < 9000; ++i) builder.AddLump("FILLER", "");
  builder.AddLump("LAST", "at the end");
  TestWad wad(files, "W.WAD", builder.Build());
  const GameLumps lumps({wad.loaded()});
  // Asked against the order of the directory, to show that results follow the order of the names.
  const std::vector<std::string> names = {"LAST", "FIRST"};
  const std::vector<std::optional<GameLump>> found = lumps.FindEach(names);
  EXPECT_EQ(DataOf(found[0]), "at the end");
  EXPECT_EQ(DataOf(found[1]), "at the start");
}

}  // namespace
}  // namespace kv
