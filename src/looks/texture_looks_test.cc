// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/texture_looks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fault.h"
#include "support/memory_file_system.h"
#include "support/test_game.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::PaletteLump;
using testing::PatchNamesLump;
using testing::PictureLump;
using testing::SolidPictureLump;
using testing::TestWad;
using testing::TextureDefinition;
using testing::WadBuilder;

// Index 1 red, 2 blue, 3 white, then green, yellow and cyan.
const std::vector<std::array<std::uint8_t, 3>> kColours = {
    {0, 0, 0},   {255, 0, 0},   {0, 0, 255},  {255, 255, 255},
    {0, 255, 0}, {255, 255, 0}, {0, 255, 255}};

Palette GamePalette() {
  Palette palette{};
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    palette[i] = {kColours[i][0], kColours[i][1], kColours[i][2]};
  }
  return palette;
}

// The look of pixels of the game's palette, counted by index.
Look LookOfCounts(std::map<int, std::uint32_t> byIndex) {
  PixelCounts counts{};
  for (const auto& [index, n] : byIndex) counts[index] = n;
  return *LookOf(counts, LabColoursOf(GamePalette()));
}

void ExpectLook(const std::optional<Look>& look, const Look& expected) {
  ASSERT_TRUE(look);
  EXPECT_NEAR(look->mean.lightness, expected.mean.lightness, 1e-9);
  EXPECT_NEAR(look->mean.a, expected.mean.a, 1e-9);
  EXPECT_NEAR(look->mean.b, expected.mean.b, 1e-9);
  EXPECT_NEAR(look->spread, expected.spread, 1e-9);
}

class TextureLooksTest : public ::testing::Test {
 protected:
  std::vector<TextureLook> Read(const std::string& wad) {
    TestWad loaded(files, "W.WAD", wad);
    const GameLumps lumps({loaded.loaded()});
    return ReadTextureLooks(lumps, *ReadTextureLayouts(lumps));
  }
  MemoryFileSystem files;
};

TEST_F(TextureLooksTest, EachTextureIsComposedInTheGamesPalette) {
  const std::vector<TextureLook> looks =
      Read(WadBuilder("IWAD")
               .AddLump("PLAYPAL", PaletteLump(kColours))
               .AddLump("PNAMES", PatchNamesLump({"RED", "BLUE"}))
               .AddLump("RED", SolidPictureLump(8, 8, 1))
               .AddLump("BLUE", SolidPictureLump(4, 8, 2))
               .AddTextureDefinitions("TEXTURE1",
                                      {{"ALLRED", 8, 8, {{0, 0, 0}}},
                                       {"HALF", 8, 8, {{0, 0, 0}, {4, 0, 1}}},
                                       {"SPARSE", 16, 8, {{0, 0, 0}}}})
               .Build());
  ASSERT_EQ(looks.size(), 3u);
  ExpectLook(looks[0].look, LookOfCounts({{1, 64}}));
  EXPECT_FALSE(looks[0].seeThrough);
  ExpectLook(looks[1].look, LookOfCounts({{1, 32}, {2, 32}}));
  EXPECT_FALSE(looks[1].seeThrough);
  // Half of it no patch covers: its look is that of the half that shows.
  ExpectLook(looks[2].look, LookOfCounts({{1, 64}}));
  EXPECT_TRUE(looks[2].seeThrough);
}

// One bad patch costs its textures their looks, and nothing more.
TEST_F(TextureLooksTest, ATextureWithAMissingOrDamagedPatchHasNoLook) {
  const std::vector<TextureLook> looks =
      Read(WadBuilder("IWAD")
               .AddLump("PLAYPAL", PaletteLump(kColours))
               .AddLump("PNAMES",
                        PatchNamesLump({"RED", "NOSUCH", "BROKEN", "EMPTY"}))
               .AddLump("RED", SolidPictureLump(8, 8, 1))
               .AddLump("BROKEN", SolidPictureLump(8, 8, 2).substr(0, 20))
               .AddLump("EMPTY",
                        PictureLump(8, 8,
                                    std::vector<std::vector<testing::Post>>(8)))
               .AddTextureDefinitions(
                   "TEXTURE1", {{"MISSING", 8, 8, {{0, 0, 0}, {0, 0, 1}}},
                                {"DAMAGED", 8, 8, {{0, 0, 2}, {0, 0, 0}}},
                                {"OUTSIDE", 8, 8, {{0, 0, 4}}},
                                {"NEGATIVE", 8, 8, {{0, 0, -1}}},
                                {"NOPATCH", 8, 8, {}},
                                {"INVISIBLE", 8, 8, {{0, 0, 3}}},
                                {"FINE", 8, 8, {{0, 0, 0}}}})
               .Build());
  ASSERT_EQ(looks.size(), 7u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_FALSE(looks[i].look) << i;
  ExpectLook(looks[6].look, LookOfCounts({{1, 64}}));
}

TEST_F(TextureLooksTest, WithoutPlaypalOrPnamesNoTextureHasALook) {
  const TextureDefinition red{"RED", 8, 8, {{0, 0, 0}}};
  for (const bool palette : {false, true}) {
    WadBuilder wad("PWAD");
    if (palette) wad.AddLump("PLAYPAL", PaletteLump(kColours));
    if (!palette) wad.AddLump("PNAMES", PatchNamesLump({"RED"}));
    wad.AddLump("RED", SolidPictureLump(8, 8, 1))
        .AddTextureDefinitions("TEXTURE1", {red});
    const std::vector<TextureLook> looks = Read(wad.Build());
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_FALSE(looks[0].look) << palette;
  }
}

// With --iwad the WAD's own lumps win: its PLAYPAL, PNAMES and patches over
// the game's, which supplies the rest.
TEST_F(TextureLooksTest, TheWadsPatchesWinOverTheGames) {
  TestWad iwad(
      files, "G.WAD",
      WadBuilder("IWAD")
          .AddLump("PLAYPAL", PaletteLump(kColours))
          .AddLump("PNAMES", PatchNamesLump({"WALL", "TRIM"}))
          .AddLump("WALL", SolidPictureLump(8, 8, 1))
          .AddLump("TRIM", SolidPictureLump(8, 8, 3))
          .AddTextureDefinitions("TEXTURE1", {{"WALL", 8, 8, {{0, 0, 0}}},
                                              {"TRIM", 8, 8, {{0, 0, 1}}}})
          .Build());
  TestWad wad(
      files, "W.WAD",
      WadBuilder("PWAD").AddLump("WALL", SolidPictureLump(8, 8, 2)).Build());
  const GameLumps lumps({iwad.loaded(), wad.loaded()});
  const std::vector<TextureLook> looks =
      ReadTextureLooks(lumps, *ReadTextureLayouts(lumps));
  ExpectLook(looks[0].look, LookOfCounts({{2, 64}}));
  ExpectLook(looks[1].look, LookOfCounts({{3, 64}}));
}

// Damage is told whether or not the other lump a look needs is there.
TEST_F(TextureLooksTest, ADamagedPnamesOrPlaypalIsAFaultAlone) {
  EXPECT_THROW(Read(WadBuilder("PWAD")
                        .AddLump("PNAMES", testing::LittleEndian32(5))
                        .AddTextureDefinitions("TEXTURE1", {{"RED"}})
                        .Build()),
               UserFault);
  EXPECT_THROW(Read(WadBuilder("PWAD")
                        .AddLump("PLAYPAL", std::string(700, '\0'))
                        .AddTextureDefinitions("TEXTURE1", {{"RED"}})
                        .Build()),
               UserFault);
}

// A patch lump the directory places past the end of its file is damage to
// that file, found before any texture is composed.
TEST_F(TextureLooksTest, APatchPastItsFileIsAFaultOfThatFile) {
  std::string game =
      WadBuilder("IWAD")
          .AddLump("PLAYPAL", PaletteLump(kColours))
          .AddLump("PNAMES", PatchNamesLump({"WALL"}))
          .AddLump("WALL", SolidPictureLump(8, 8, 1))
          .AddTextureDefinitions("TEXTURE1", {{"WALL", 8, 8, {{0, 0, 0}}}})
          .Build();
  // The last directory entry is TEXTURE1's, the one before it WALL's: its
  // size field now claims a megabyte.
  const std::size_t wallSize = game.size() - 2 * 16 + 4;
  game.replace(wallSize, 4, testing::LittleEndian32(1 << 20));
  TestWad iwad(files, "G.WAD", game, kIwadFaultTexts);
  const GameLumps lumps({iwad.loaded()});
  try {
    ReadTextureLooks(lumps, *ReadTextureLayouts(lumps));
    ADD_FAILURE() << "read a patch past the file";
  } catch (const UserFault& fault) {
    EXPECT_STREQ(fault.what(), "IWAD FILE IS DAMAGED");
  }
}

// More patch bytes than the reading keeps at once: patches let go of are
// read again where a later texture places them, to the same looks; and a
// patch lump larger than any real one is taken for damaged.
TEST_F(TextureLooksTest, PatchesLetGoOfAreReadAgain) {
  constexpr int kPatches = 6;  // each about 1 MiB, 6 MiB in all
  WadBuilder wad("IWAD");
  wad.AddLump("PLAYPAL", PaletteLump(kColours));
  std::vector<std::string> names;
  std::vector<TextureDefinition> textures;
  for (int i = 0; i < kPatches; ++i) {
    names.push_back(std::string("P").append(std::to_string(i)));
    wad.AddLump(names.back(), SolidPictureLump(4000, 254, 1 + i));
    textures.push_back({std::string("T").append(std::to_string(i)),
                        64,
                        64,
                        {{0, 0, static_cast<std::int16_t>(i)}}});
  }
  textures.push_back({"AGAIN0", 64, 64, {{0, 0, 0}}});
  textures.push_back({"AGAIN1", 64, 64, {{0, 0, 1}}});
  names.push_back("HUGE");
  wad.AddLump("HUGE", SolidPictureLump(8200, 254, 1));  // 2.1 MB
  textures.push_back({"HUGE", 64, 64, {{0, 0, kPatches}}});
  wad.AddLump("PNAMES", PatchNamesLump(names))
      .AddTextureDefinitions("TEXTURE1", textures);
  const std::vector<TextureLook> looks = Read(wad.Build());
  ASSERT_EQ(looks.size(), kPatches + 3u);
  for (int i = 0; i < kPatches; ++i) {
    ExpectLook(looks[i].look, LookOfCounts({{1 + i, 64 * 64}}));
  }
  ExpectLook(looks[kPatches].look, LookOfCounts({{1, 64 * 64}}));
  ExpectLook(looks[kPatches + 1].look, LookOfCounts({{2, 64 * 64}}));
  EXPECT_FALSE(looks[kPatches + 2].look);
}

}  // namespace
}  // namespace kv
