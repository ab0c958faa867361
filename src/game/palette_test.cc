// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/palette.h"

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

// Reads palettes out of a WAD built in memory, so the tests go through the same lump lookup as a
// real file: Read stores the given bytes as PLAYPAL in the fixture's file system, finds that lump
// and returns its palette by value.
class PaletteTest : public ::testing::Test {
 protected:
  Palette Read(const std::string& playpal) {
    TestWad wad(files, "W.WAD",
                WadBuilder("PWAD").AddLump("PLAYPAL", playpal).Build());
    return ReadPalette(
        *testing::FindLump(GameLumps({wad.loaded()}), "PLAYPAL"));
  }
  MemoryFileSystem files;
};

// PLAYPAL holds 14 palettes; the first is the one walls are shown in.
TEST_F(PaletteTest, TakesTheFirstOfThePalettes) {
  std::string playpal = PaletteLump({{0, 0, 0}, {255, 128, 7}});
  // Filler that would show up in the colours if a later palette were read.
  playpal += std::string(768 * 13, '\x55');
  const Palette palette = Read(playpal);
  EXPECT_EQ(palette[1].red, 255);
  EXPECT_EQ(palette[1].green, 128);
  EXPECT_EQ(palette[1].blue, 7);
  EXPECT_EQ(palette[255].blue, 0);
}

TEST_F(PaletteTest, ALumpTooShortForOnePaletteIsDamage) {
  // One byte less than 256 colours of 3 bytes.
  EXPECT_THROW(Read(std::string(767, '\0')), UserFault);
}

}  // namespace
}  // namespace kv
