// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/texture_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fault.h"
#include "support/memory_file_system.h"
#include "support/test_game.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::LittleEndian32;
using testing::TestWad;
using testing::TextureDefinition;
using testing::TextureField;
using testing::WadBuilder;

std::vector<std::string> NamesOf(const std::vector<TextureLayout>& list) {
  std::vector<std::string> names;
  for (const TextureLayout& texture : list) names.push_back(texture.name);
  return names;
}

// A TEXTURE1 of one texture whose patch count is claimed, whatever patches
// follow.
std::string OneTextureClaiming(std::uint16_t patchCount,
                               const std::string& patches) {
  return LittleEndian32(1) + LittleEndian32(8) + TextureField("WALL") +
         LittleEndian32(0) + std::string("\x40\0\x80\0", 4) +
         LittleEndian32(0) +
         std::string{static_cast<char>(patchCount & 0xFF),
                     static_cast<char>(patchCount >> 8)} +
         patches;
}

class TextureLayoutsTest : public ::testing::Test {
 protected:
  std::optional<std::vector<TextureLayout>> Read(const std::string& wad) {
    TestWad loaded(files, "W.WAD", wad);
    return ReadTextureLayouts(GameLumps({loaded.loaded()}));
  }
  MemoryFileSystem files;
};

TEST_F(TextureLayoutsTest, ReadsEveryTextureWithItsPatchesInOrder) {
  const auto list = Read(
      WadBuilder("PWAD")
          .AddTextureDefinitions(
              "TEXTURE1", {{"bigwall", 256, 128, {{0, 0, 3}, {-8, 120, 0}}},
                           {"plain", 64, 72, {}}})
          .AddTextureDefinitions("TEXTURE2", {{"SECOND", 32, 16, {{1, 2, 7}}}})
          .Build());
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ(NamesOf(*list), (std::vector<std::string>{TextureField("BIGWALL"),
                                                      TextureField("PLAIN"),
                                                      TextureField("SECOND")}));
  const TextureLayout& big = (*list)[0];
  EXPECT_EQ(big.width, 256);
  EXPECT_EQ(big.height, 128);
  EXPECT_EQ(big.patches,
            (std::vector<PatchPlacement>{{0, 0, 3}, {-8, 120, 0}}));
  EXPECT_TRUE((*list)[1].patches.empty());
  EXPECT_EQ((*list)[2].patches, (std::vector<PatchPlacement>{{1, 2, 7}}));
}

// A list of a few hundred textures, as a game's, is read in one read, both
// its offsets and its definitions; a larger one in windows, all of it.
TEST_F(TextureLayoutsTest, ReadsAListOfAGamesSizeOnce) {
  for (const std::size_t count : {std::size_t{300}, std::size_t{3000}}) {
    std::vector<TextureDefinition> textures;
    for (std::size_t i = 0; i < count; ++i) {
      textures.push_back(
          {"T" + std::to_string(i), 64, 128, {{0, 0, 1}, {32, 0, 2}}});
    }
    const std::string wad =
        WadBuilder("PWAD").AddTextureDefinitions("TEXTURE1", textures).Build();
    const testing::BuiltLump lump = testing::ReadDirectoryOf(wad).front();
    const std::string path = "W" + std::to_string(count) + ".WAD";
    TestWad loaded(files, path, wad);
    const auto list = ReadTextureLayouts(GameLumps({loaded.loaded()}));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), count);
    EXPECT_EQ(list->back().name, TextureField("T" + std::to_string(count - 1)));
    EXPECT_EQ(list->back().patches.size(), 2u);
    // 64 KiB a window, and the definitions' windows begin past the offsets'.
    const int reads =
        files.readCallsWithin(path, lump.offset, lump.offset + lump.size);
    if (count == 300) {
      ASSERT_LT(lump.size, 64u * 1024);
      EXPECT_EQ(reads, 1);
    } else {
      EXPECT_LE(reads, static_cast<int>(lump.size / (64 * 1024) + 2));
    }
  }
}

TEST_F(TextureLayoutsTest, WithoutTexture1ThereIsNoList) {
  EXPECT_FALSE(Read(WadBuilder("PWAD")
                        .AddTextureDefinitions("TEXTURE2", {{"SECOND"}})
                        .Build()));
}

// With --iwad each lump is the WAD's where it has one: a WAD's TEXTURE1
// with the game's TEXTURE2 after it, as the engines number them.
TEST_F(TextureLayoutsTest, EachLumpIsTheLastOverTheGame) {
  TestWad iwad(files, "G.WAD",
               WadBuilder("IWAD")
                   .AddTextureDefinitions("TEXTURE1", {{"GAME1"}})
                   .AddTextureDefinitions("TEXTURE2", {{"GAME2"}})
                   .Build());
  TestWad wad(files, "W.WAD",
              WadBuilder("PWAD")
                  .AddTextureDefinitions("TEXTURE1", {{"EARLIER"}})
                  .AddTextureDefinitions("TEXTURE1", {{"OWN1"}, {"OWN1B"}})
                  .Build());
  const auto list =
      ReadTextureLayouts(GameLumps({iwad.loaded(), wad.loaded()}));
  ASSERT_TRUE(list);
  EXPECT_EQ(NamesOf(*list), (std::vector<std::string>{TextureField("OWN1"),
                                                      TextureField("OWN1B"),
                                                      TextureField("GAME2")}));
}

// Damage to the list itself stops the reading, in the words of the file the
// damaged lump lies in.
TEST_F(TextureLayoutsTest, ADamagedListIsAFaultOfItsFile) {
  const std::string tenBytes(10, '\0');
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"patch count past the lump", OneTextureClaiming(2, tenBytes)},
      {"negative patch count", OneTextureClaiming(0x8000, tenBytes)},
      {"definition cut short", OneTextureClaiming(0, "").substr(0, 25)},
      {"offset past the lump",
       LittleEndian32(1) + LittleEndian32(4000) + std::string(30, '\0')},
      {"count past the offsets", LittleEndian32(9) + LittleEndian32(8)},
      {"no count", "\1\0"},
  };
  for (const auto& [why, lump] : damaged) {
    TestWad iwad(files, "G.WAD",
                 WadBuilder("IWAD").AddLump("TEXTURE1", lump).Build(),
                 kIwadFaultTexts);
    try {
      ReadTextureLayouts(GameLumps({iwad.loaded()}));
      ADD_FAILURE() << why << ": read";
    } catch (const UserFault& fault) {
      EXPECT_STREQ(fault.what(), "IWAD FILE IS DAMAGED") << why;
    }
  }
  // The same bytes with their patches whole are a list.
  ASSERT_TRUE(Read(WadBuilder("PWAD")
                       .AddLump("TEXTURE1", OneTextureClaiming(1, tenBytes))
                       .Build()));
}

// Counts that fit their lump but ask for more than any game's list keeps.
TEST_F(TextureLayoutsTest, AListLargerThanAnyGamesIsDamage) {
  const std::vector<TextureDefinition> tooMany(kMaxTextures / 2 + 1, {"T"});
  EXPECT_THROW(Read(WadBuilder("PWAD")
                        .AddTextureDefinitions("TEXTURE1", tooMany)
                        .AddTextureDefinitions("TEXTURE2", tooMany)
                        .Build()),
               UserFault);
  // 32767 patches a texture, the most its count holds: nine such textures
  // place more patches than kMaxPatchPlacements.
  const TextureDefinition crowded{"CROWDED", 64, 128,
                                  std::vector<testing::PlacedPatch>(32767)};
  EXPECT_THROW(
      Read(WadBuilder("PWAD")
               .AddTextureDefinitions(
                   "TEXTURE1", std::vector<TextureDefinition>(9, crowded))
               .Build()),
      UserFault);
  EXPECT_TRUE(
      Read(WadBuilder("PWAD")
               .AddTextureDefinitions(
                   "TEXTURE1", std::vector<TextureDefinition>(8, crowded))
               .Build()));
}

}  // namespace
}  // namespace kv
