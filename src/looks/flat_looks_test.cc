// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/flat_looks.h"

#include <gtest/gtest.h>

#include <string>

#include "base/fault.h"
#include "support/memory_file_system.h"
#include "support/test_game.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::PaletteLump;
using testing::TestWad;
using testing::WadBuilder;

// Half of the pixels black, half white: a mean of mid-grey lightness, far
// from either.
TEST(ReadFlatLooks, TakesEachShownFlatsPixelsInThePalette) {
  MemoryFileSystem files;
  std::string halves(kFlatSize / 2, '\0');
  halves += std::string(kFlatSize / 2, '\1');
  TestWad wad(files, "W.WAD",
              WadBuilder("IWAD")
                  .AddLump("PLAYPAL", PaletteLump({{0, 0, 0}, {255, 255, 255}}))
                  .AddLump("F_START", "")
                  .AddLump("BLACK", std::string(kFlatSize, '\0'))
                  .AddLump("HALVES", halves)
                  .AddLump("SHORT", "not a flat")
                  .AddLump("F_END", "")
                  .Build());
  const GameLumps lumps({wad.loaded()});
  const GameFlats flats(lumps);
  const std::vector<std::optional<Look>> looks = ReadFlatLooks(lumps, flats);
  // The markers take no number, but SHORT does: BLACK is 0, HALVES 1 and SHORT 2.
  ASSERT_EQ(looks.size(), 3u);
  ASSERT_TRUE(looks[0]);
  EXPECT_NEAR(looks[0]->mean.lightness, 0, 1e-9);
  EXPECT_NEAR(looks[0]->spread, 0, 1e-9);
  ASSERT_TRUE(looks[1]);
  // Half the pixels at lightness 0 and half at 100 give a mean of 50, and each lies 50 from it, so
  // the spread is 50 too.
  EXPECT_NEAR(looks[1]->mean.lightness, 50, 1e-3);
  EXPECT_NEAR(looks[1]->spread, 50, 1e-3);
  EXPECT_FALSE(looks[2]) << "a lump of another size shows no flat";
}

// A WAD of one flat, every pixel index 1. PLAYPAL goes in first when asked for, which makes GREY
// the third entry, as the damage test below needs. The palette is given a colour for index 0 only,
// so the tests ask whether there is a look, not what it is.
std::string GreyFlatWad(bool withPalette) {
  WadBuilder builder("PWAD");
  if (withPalette) builder.AddLump("PLAYPAL", PaletteLump({{0, 0, 0}}));
  return builder.AddLump("F_START", "")
      .AddLump("GREY", std::string(kFlatSize, '\1'))
      .AddLump("F_END", "")
      .Build();
}

// The look of flat 0 in a WAD of these bytes. Were the list empty, at() would throw
// std::out_of_range, not pass for a missing look.
std::optional<Look> LookOfGrey(MemoryFileSystem& files,
                               const std::string& bytes) {
  TestWad wad(files, "W.WAD", bytes);
  const GameLumps lumps({wad.loaded()});
  return ReadFlatLooks(lumps, GameFlats(lumps)).at(0);
}

TEST(ReadFlatLooks, NoPaletteNoLooksAndAFlatPastItsFileIsDamage) {
  MemoryFileSystem files;
  EXPECT_FALSE(LookOfGrey(files, GreyFlatWad(false)));
  EXPECT_TRUE(LookOfGrey(files, GreyFlatWad(true)));
  // The flat's entry, third of the directory, claims to lie 64 KiB on.
  std::string far = GreyFlatWad(true);
  const std::vector<testing::BuiltLump> lumps = testing::ReadDirectoryOf(far);
  // The directory lies at the end of the file, 16 bytes an entry: four lumps put its start 64
  // bytes before the end.
  const std::size_t directory = far.size() - 16 * lumps.size();
  // An entry opens with its lump's offset in four bytes, so only the position changes, and size
  // and name stay valid.
  far.replace(directory + 16 * 2, 4,
              testing::LittleEndian32(lumps[2].offset + (1 << 16)));
  EXPECT_THROW(LookOfGrey(files, far), UserFault);
}

}  // namespace
}  // namespace kv
