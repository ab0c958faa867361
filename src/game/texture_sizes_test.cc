// SPDX-License-Identifier: GPL-2.0-or-later
// The reading of names and sizes alone, which every run makes of the
// texture list that counts.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/fault.h"
#include "game/texture_layouts.h"
#include "support/memory_file_system.h"
#include "support/test_game.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::LittleEndian32;
using testing::ReadTextureSizes;
using testing::TestWad;
using testing::TextureDefinition;
using testing::TextureField;
using testing::TextureSizes;
using testing::WadBuilder;

class TextureSizesTest : public ::testing::Test {
 protected:
  std::optional<TextureSizes> ReadList(const std::string& wad) {
    TestWad file(files, "T.WAD", wad);
    std::optional<TextureSizes> list =
        ReadTextureSizes(GameLumps({file.loaded()}), wanted);
    file.file().Close();
    return list;
  }
  // The names the list defines.
  std::optional<std::set<std::string>> Read(const std::string& wad) {
    const std::optional<TextureSizes> list = ReadList(wad);
    if (!list) return std::nullopt;
    std::set<std::string> names;
    for (const auto& [name, size] : list->sizes) names.insert(name);
    return names;
  }
  MemoryFileSystem files;
  std::set<std::string> wanted = {
      TextureField("STARTAN3"), TextureField("BROWN1"), TextureField("SW1BRN1"),
      TextureField("LITE3")};
};

TEST_F(TextureSizesTest, NamesOfBothLumpsAsTheGameComparesThem) {
  const auto names =
      Read(WadBuilder()
               .AddTextureLump("TEXTURE1", {"STARTAN3", "brown1"})
               .AddTextureLump("TEXTURE2", {"SW1BRN1"})
               .Build());
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::set<std::string>{TextureField("STARTAN3"),
                                           TextureField("BROWN1"),
                                           TextureField("SW1BRN1")}));
}

TEST_F(TextureSizesTest, TheLastTexture1CountsAsInTheGame) {
  const auto names = Read(WadBuilder()
                              .AddTextureLump("TEXTURE1", {"STARTAN3"})
                              .AddTextureLump("TEXTURE1", {"LITE3"})
                              .Build());
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, std::set<std::string>{TextureField("LITE3")});
}

// The lumps are found as the engines find them, whatever the case of their
// names; a list named texture1 is the list.
TEST_F(TextureSizesTest, FindsTheListsWhateverTheCaseOfTheirNames) {
  const auto names = Read(WadBuilder()
                              .AddTextureLump("texture1", {"STARTAN3"})
                              .AddTextureLump("TEXTUrE2", {"LITE3"})
                              .Build());
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::set<std::string>{TextureField("STARTAN3"),
                                           TextureField("LITE3")}));
}

// Only the reading of whole textures asks their patches: a run of the
// table's names takes a list whose patch counts lie.
TEST_F(TextureSizesTest, TakesAListWhosePatchCountsLie) {
  std::string lying =
      WadBuilder().AddTextureLump("TEXTURE1", {"LITE3"}).Build();
  // The definition's patch count, at byte 20 of the definition that starts
  // after the count and one offset.
  lying[12 + 8 + 20] = 0x7f;
  const auto names = Read(lying);
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, std::set<std::string>{TextureField("LITE3")});
}

TEST_F(TextureSizesTest, WithoutTexture1NothingIsKnown) {
  EXPECT_FALSE(Read(WadBuilder()
                        .AddTextureLump("TEXTURE2", {"STARTAN3"})
                        .AddLevel("E1M1", {})
                        .Build()));
}

TEST_F(TextureSizesTest, KeepsOnlyTheWantedNames) {
  const auto names =
      Read(WadBuilder()
               .AddTextureLump("TEXTURE1", {"STARTAN3", "AASHITTY", "BIGDOOR2"})
               .Build());
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, std::set<std::string>{TextureField("STARTAN3")});
}

// A list of thousands of textures, more than one window of offsets and of
// names, is read in a few windows, wherever its names lie.
TEST_F(TextureSizesTest, LongListIsReadInWindows) {
  std::vector<std::string> list;
  for (int i = 0; i < 20000; ++i) list.push_back("T" + std::to_string(i));
  list.push_back("lite3");
  list.insert(list.begin() + 7, "BROWN1");
  const std::string wad = WadBuilder().AddTextureLump("TEXTURE1", list).Build();
  const auto names = Read(wad);
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::set<std::string>{TextureField("BROWN1"),
                                           TextureField("LITE3")}));
  // The header, the directory, then 80 KB of offsets and 440 KB of names
  // in windows of 64 KiB.
  EXPECT_LE(files.readCalls(), 2 + 2 + 7);
}

// Texture number 0 is the first of TEXTURE1, or of TEXTURE2 when TEXTURE1
// holds none, whether the table knows its name or not.
TEST_F(TextureSizesTest, KeepsTheFirstTextureOfTheListWhateverItsName) {
  struct Case {
    std::string wad;
    std::string firstName;
  };
  const Case cases[] = {
      {WadBuilder()
           .AddTextureLump("TEXTURE1", {"aashitty", "STARTAN3"})
           .AddTextureLump("TEXTURE2", {"LITE3"})
           .Build(),
       TextureField("AASHITTY")},
      {WadBuilder().AddTextureLump("TEXTURE1", {"BROWN1", "LITE3"}).Build(),
       TextureField("BROWN1")},
      {WadBuilder()
           .AddTextureLump("TEXTURE1", std::vector<std::string>{})
           .AddTextureLump("TEXTURE2", {"LITE3"})
           .Build(),
       TextureField("LITE3")},
      {WadBuilder()
           .AddTextureLump("TEXTURE1", std::vector<std::string>{})
           .Build(),
       ""},
  };
  for (const Case& c : cases) {
    const auto list = ReadList(c.wad);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->firstName, c.firstName);
  }
}

// The game's lookup stops at the first texture of a name, so its size is
// the one that counts; widths and heights are signed.
TEST_F(TextureSizesTest, GivesEachNameTheSizeOfItsFirstDefinition) {
  const auto list =
      ReadList(WadBuilder()
                   .AddTextureDefinitions("TEXTURE1",
                                          std::vector<TextureDefinition>{
                                              {"STARTAN3", 128, 128},
                                              {"BROWN1", 96, 72},
                                              {"startan3", 64, 64},
                                          })
                   .AddTextureDefinitions("TEXTURE2",
                                          std::vector<TextureDefinition>{
                                              {"BROWN1", 32, 32},
                                              {"LITE3", -2, 300},
                                          })
                   .Build());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->sizes, (std::map<std::string, TextureSize>{
                             {TextureField("STARTAN3"), {128, 128}},
                             {TextureField("BROWN1"), {96, 72}},
                             {TextureField("LITE3"), {-2, 300}},
                         }));
}

TEST_F(TextureSizesTest, TextureLumpPointingOutsideItselfIsDamage) {
  std::string tooMany = WadBuilder().AddTextureLump("TEXTURE1", {"A"}).Build();
  tooMany[12] = 9;  // the count: nine textures in a lump with one
  std::string offsetOutside =
      WadBuilder().AddTextureLump("TEXTURE1", {"A"}).Build();
  offsetOutside[16] = 100;  // the first texture's offset
  std::string pastTheEnd =
      WadBuilder().AddTextureLump("TEXTURE1", {"A"}).Build();
  pastTheEnd[pastTheEnd.size() - 16 + 6] = 1;  // its size, 65536 bytes more
  std::string emptyLump = WadBuilder().AddLump("TEXTURE1", "").Build();
  // A definition whose size lies past the lump's end: the lump holds the
  // count, one offset and the first 14 bytes of the texture.
  std::string sizeLump = LittleEndian32(1);
  sizeLump.append(LittleEndian32(8))
      .append(TextureField("STARTAN3"))
      .append(4, '\0')       // masked
      .append("\x40\0", 2);  // the width, 64; the height is cut off
  std::string sizeOutside = WadBuilder().AddLump("TEXTURE1", sizeLump).Build();
  for (const std::string& wad :
       {tooMany, offsetOutside, pastTheEnd, emptyLump, sizeOutside}) {
    try {
      Read(wad);
      ADD_FAILURE() << "accepted a damaged texture lump";
    } catch (const UserFault& fault) {
      EXPECT_STREQ(fault.what(), "WAD FILE IS DAMAGED");
    }
  }
}

}  // namespace
}  // namespace kv
