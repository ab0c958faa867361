// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/game_flats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/animation_lumps.h"
#include "support/memory_file_system.h"
#include "support/test_game.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::TestWad;
using testing::TextureField;
using testing::WadBuilder;

// Checks how the flats of several files are gathered into one numbered list, and which flat
// animations a WAD ends up with. The tests build WADs in memory, load them in order through
// GameLumps and compare names, numbers and source files. Numbers are places in the joined list,
// markers of the parts included, so adding or moving a lump in a test WAD shifts the numbers
// expected after it.
std::string Flat(char index) { return std::string(kFlatSize, index); }

std::vector<std::string> NamesOf(const GameFlats& flats) {
  std::vector<std::string> names;
  for (const GameFlat& flat : flats.list()) {
    // Cuts the NUL filling off. A name of 8 letters such as FLOOR0_1 has no NUL, so find gives
    // npos and substr keeps it whole.
    names.push_back(flat.name.substr(0, flat.name.find('\0')));
  }
  return names;
}

// The lumps between the markers, the markers of the parts among them, and
// nothing outside; a name in small letters as the game compares it.
TEST(GameFlats, ListsTheLumpsBetweenTheMarkersOfEveryFile) {
  MemoryFileSystem files;
  TestWad iwad(files, "GAME.WAD",
               WadBuilder("IWAD")
                   .AddLump("FLOOR0_1", "not a flat: outside the markers")
                   .AddLump("F_START", "")
                   .AddLump("F1_START", "")
                   .AddLump("FLOOR0_1", Flat(1))
                   .AddLump("nukage1", Flat(2))
                   .AddLump("F1_END", "")
                   .AddLump("F_END", "")
                   .AddLump("PLAYPAL", "")
                   .Build());
  TestWad wad(files, "MAPS.WAD",
              WadBuilder("PWAD")
                  .AddLump("FF_START", "")
                  .AddLump("FLOOR0_1", Flat(3))
                  .AddLump("MYFLAT", "a lump of another size")
                  .AddLump("FF_END", "")
                  .Build());
  // The GameLumps may be a temporary, as the list keeps its own names and places; the two TestWads
  // must live on, since its entries point at their files.
  const GameFlats flats(GameLumps({iwad.loaded(), wad.loaded()}));
  EXPECT_EQ(NamesOf(flats),
            (std::vector<std::string>{"F1_START", "FLOOR0_1", "NUKAGE1",
                                      "F1_END", "FLOOR0_1", "MYFLAT"}));
  // The WAD's FLOOR0_1 is the one the game shows, at its place.
  EXPECT_EQ(flats.FindNumber(TextureField("FLOOR0_1")), 4u);
  // Both files hold a FLOOR0_1, so the file pointer shows that entry 4 is the WAD's.
  EXPECT_EQ(flats.list()[4].lump.file, &wad.file());
  EXPECT_EQ(flats.FindNumber(TextureField("NUKAGE1")), 2u);
  EXPECT_EQ(flats.FindNumber(TextureField("PLAYPAL")), std::nullopt);
  EXPECT_FALSE(flats.IsShown(0)) << "a marker";
  EXPECT_FALSE(flats.IsShown(1)) << "replaced by the WAD's";
  EXPECT_TRUE(flats.IsShown(2));
  EXPECT_TRUE(flats.IsShown(4));
  EXPECT_FALSE(flats.IsShown(5)) << "no 64 by 64 picture";
  // The WAD's FLOOR0_1 alone brings this about: it lies in the last file and has 4096 bytes, which
  // MYFLAT has not.
  EXPECT_TRUE(flats.wadHasFlats());
}

// A map WAD has no flats of its own, though its lumps may run on inside
// the game's markers' reach; a lump of another size is no flat to show.
TEST(GameFlats, KnowsWhetherTheWadHasFlatsOfItsOwn) {
  MemoryFileSystem files;
  TestWad maps(files, "MAPS.WAD",
               WadBuilder("PWAD").AddLevel("MAP01", {}).Build());
  // No start marker comes before the level's lumps, so none of them enters the list.
  EXPECT_FALSE(GameFlats(GameLumps({maps.loaded()})).wadHasFlats());
  TestWad odd(files, "ODD.WAD",
              WadBuilder("PWAD")
                  .AddLump("F_START", "")
                  .AddLump("BIGFLAT", std::string(2 * kFlatSize, '\1'))
                  .AddLump("F_END", "")
                  .Build());
  // BIGFLAT lies between the markers and is listed, but its 8192 bytes are twice a flat's size.
  EXPECT_FALSE(GameFlats(GameLumps({odd.loaded()})).wadHasFlats());
}

TEST(AnimatedFlatRanges, AreTheBuiltInOnesAndTheAnimatedLumpsFlats) {
  MemoryFileSystem files;
  std::string animated;
  // Appends one 23-byte record: the kind, the last name, the first name and four bytes of zeros.
  // It writes to the captured string, so it must not be called once that string is moved into the
  // WAD.
  const auto record = [&animated](char kind, const std::string& last,
                                  const std::string& first) {
    std::string name = last;
    name.resize(9, '\0');
    std::string start = first;
    start.resize(9, '\0');
    animated += std::string(1, kind) + name + start + std::string(4, '\0');
  };
  record(0, "GOOP3", "goop1");
  record(1, "WFALL4", "WFALL1");  // a texture's
  record(static_cast<char>(0xFF), "", "");
  TestWad wad(
      files, "W.WAD",
      WadBuilder("PWAD").AddLump("ANIMATED", std::move(animated)).Build());
  const std::vector<AnimatedRange> ranges =
      AnimatedFlatRanges(GameLumps({wad.loaded()}));
  std::vector<AnimatedRange> expected = BuiltInAnimatedFlatRanges();
  // Asserted before front(), which is undefined on an empty vector.
  ASSERT_EQ(expected.size(), 9u);
  EXPECT_EQ(expected.front(),
            (AnimatedRange{TextureField("NUKAGE1"), TextureField("NUKAGE3")}));
  // The order counts in the comparison: the nine built-in ranges come first, then the lump's one
  // flat range, its small letters raised to upper case.
  expected.push_back({TextureField("GOOP1"), TextureField("GOOP3")});
  EXPECT_EQ(ranges, expected);
}

}  // namespace
}  // namespace kv
