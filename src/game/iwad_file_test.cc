// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/iwad_file.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/fault.h"
#include "game/texture_layouts.h"
#include "support/memory_file_system.h"
#include "support/test_game.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::ReadTextureSizes;
using testing::TextureDefinition;
using testing::TextureField;
using testing::TextureSizes;
using testing::WadBuilder;

// Checks which texture lists count when a WAD is loaded over its IWAD, and which file a fault
// names. ReadOver stores and opens the WAD, then ReadOverTheGame opens the game, demands its
// TEXTURE1, reads the joined list and closes the game again. Tests that expect success compare
// names and sizes; the others compare the fault's text. The game is opened from this path but
// shown as GAMES/DOOM2.WAD, so that the two can be told apart in the faults.
constexpr char kIwadPath[] = "games/Doom2.wad";

// A WAD without texture lumps, so that every texture has to come from the game.
std::string MapsOnly() {
  return WadBuilder("PWAD").AddLevel("MAP01", {}).Build();
}

// TEXTURE1 and TEXTURE2 share no name, so a name missing from the result tells which of the two
// was replaced.
std::string GameWad() {
  return WadBuilder()
      .AddLevel("MAP01", {})
      .AddTextureDefinitions("TEXTURE1",
                             std::vector<TextureDefinition>{
                                 {"AASHITTY", 64, 64},
                                 {"STARTAN3", 128, 128},
                             })
      .AddTextureDefinitions("TEXTURE2",
                             std::vector<TextureDefinition>{
                                 {"BROWN1", 128, 128},
                                 {"LITE3", 32, 128},
                             })
      .Build();
}

class IwadTexturesTest : public ::testing::Test {
 protected:
  // Opens the game as a run does, reads the list over it, and lets it go.
  TextureSizes ReadOverTheGame(WadFile& channel,
                               const WadDirectory& directory) {
    IwadFile game(channel, directory, files, kIwadPath, "GAMES/DOOM2.WAD");
    // Asked before the lumps are joined, because afterwards a TEXTURE1 of the WAD would hide that
    // the game has none.
    game.RequireTexture1();
    // Held by value, as the game's file is closed before the list is returned.
    const TextureSizes list =
        *ReadTextureSizes(LumpsOverIwad(channel, directory, &game), wanted);
    game.Close();
    return list;
  }

  TextureSizes ReadOver(const std::string& wad) {
    files.Add("MAPS.WAD", wad);
    WadFile channel =
        WadFile::Open(files, "MAPS.WAD", FileAccess::kRead, "MAPS.WAD");
    const WadDirectory directory = ScanDirectory(channel);
    // Declared outside the try so that the WAD can be closed before the list is returned.
    TextureSizes list;
    try {
      list = ReadOverTheGame(channel, directory);
    } catch (...) {
      // Closes the WAD on the failing path too, then passes the same exception on, so callers can
      // check both its text and that no file stays open.
      channel.Close();
      throw;
    }
    channel.Close();
    return list;
  }

  MemoryFileSystem files;
  // One set serves all the cases. A name that neither file defines, such as DOOR1 over a WAD of
  // maps only, simply has no entry in the sizes.
  std::set<std::string> wanted = {
      TextureField("STARTAN3"), TextureField("BROWN1"), TextureField("LITE3"),
      TextureField("DOOR1"), TextureField("AASHITTY")};
};

// As the engine takes the last TEXTURE1 and the last TEXTURE2 from the IWAD
// and the WAD loaded over it, each lump the WAD has replaces the game's.
TEST_F(IwadTexturesTest, EachTextureLumpOfTheWadReplacesTheGames) {
  files.Add(kIwadPath, GameWad());
  files.SetReadOnly(kIwadPath);  // it is only ever read
  struct Case {
    const char* what;
    std::string wad;
    std::string firstName;
    std::map<std::string, TextureSize> sizes;
  };
  // With its own TEXTURE1, the WAD drops AASHITTY and STARTAN3, while BROWN1 still comes from the
  // game's TEXTURE2. LITE3 is then in both lists, and the 16 by 16 of TEXTURE1 wins over the 32 by
  // 128 of TEXTURE2. With its own TEXTURE2, BROWN1 and LITE3 go instead, and the first name is
  // still the game's AASHITTY, as TEXTURE1 is listed before TEXTURE2.
  const Case cases[] = {
      {"no lump of its own",
       MapsOnly(),
       TextureField("AASHITTY"),
       {{TextureField("AASHITTY"), {64, 64}},
        {TextureField("STARTAN3"), {128, 128}},
        {TextureField("BROWN1"), {128, 128}},
        {TextureField("LITE3"), {32, 128}}}},
      {"its own TEXTURE1",
       WadBuilder("PWAD")
           .AddLevel("MAP01", {})
           .AddTextureDefinitions("TEXTURE1",
                                  std::vector<TextureDefinition>{
                                      {"DOOR1", 64, 72},
                                      {"LITE3", 16, 16},
                                  })
           .Build(),
       TextureField("DOOR1"),
       {{TextureField("DOOR1"), {64, 72}},
        {TextureField("LITE3"), {16, 16}},
        {TextureField("BROWN1"), {128, 128}}}},
      {"its own TEXTURE2",
       WadBuilder("PWAD")
           .AddLevel("MAP01", {})
           .AddTextureDefinitions("TEXTURE2",
                                  std::vector<TextureDefinition>{
                                      {"DOOR1", 64, 72},
                                  })
           .Build(),
       TextureField("AASHITTY"),
       {{TextureField("AASHITTY"), {64, 64}},
        {TextureField("STARTAN3"), {128, 128}},
        {TextureField("DOOR1"), {64, 72}}}},
  };
  for (const Case& c : cases) {
    const TextureSizes list = ReadOver(c.wad);
    EXPECT_EQ(list.firstName, c.firstName) << c.what;
    EXPECT_EQ(list.sizes, c.sizes) << c.what;
  }
  EXPECT_EQ(files.Contents(kIwadPath), GameWad());
  EXPECT_EQ(files.openFiles(), 0);
}

TEST_F(IwadTexturesTest, FaultsOfTheGamesFileNameTheIwad) {
  std::string damagedList =
      WadBuilder().AddTextureLump("TEXTURE1", {"A"}).Build();
  // Byte 12 is the first after the WAD's 12-byte header, where the texture lump starts with its
  // count, low byte first.
  damagedList[12] = 9;  // nine textures in a lump with one
  struct Case {
    const char* what;
    std::optional<std::string> iwad;
    // The message carries the path as shown to the user, the report the path the file was opened
    // by.
    std::string message;
    std::string report;
    // Whether a WAD with its own TEXTURE1 meets it too: a list that it
    // replaces is never read.
    bool underOwnList = true;
  };
  // The missing file has to stay the first case: the later ones add a game under the same path,
  // and nothing takes it away again.
  const Case cases[] = {
      {"a missing file", std::nullopt, "IWAD NOT FOUND GAMES/DOOM2.WAD",
       "IWAD NOT FOUND games/Doom2.wad"},
      {"no WAD", "PK\3\4 not a WAD at all", "IWAD IS NOT A WAD FILE",
       "IWAD IS NOT A WAD FILE: games/Doom2.wad"},
      {"no TEXTURE1",
       WadBuilder().AddTextureLump("TEXTURE2", {"STARTAN3"}).Build(),
       "NO TEXTURE1 IN IWAD", "NO TEXTURE1 IN IWAD"},
      {"a TEXTURE1 named in small letters, as the engines find it, damaged",
       [] {
         // Were the small letters not matched, the fault would be "NO TEXTURE1 IN IWAD"; the
         // damage fault proves that the lump was found and read.
         std::string game =
             WadBuilder().AddTextureLump("texture1", {"A"}).Build();
         game[12] = 9;
         return game;
       }(),
       "IWAD FILE IS DAMAGED", "IWAD FILE IS DAMAGED", false},
      {"a damaged texture list", damagedList, "IWAD FILE IS DAMAGED",
       "IWAD FILE IS DAMAGED", false},
  };
  // The IWAD must hold a texture list even where the WAD has its own.
  const std::string ownList =
      WadBuilder("PWAD").AddTextureLump("TEXTURE1", {"DOOR1"}).Build();
  for (const Case& c : cases) {
    for (const std::string& wad : {MapsOnly(), ownList}) {
      // Here the WAD's TEXTURE1 replaces the damaged one, so no fault would come and the case
      // would fail.
      if (wad == ownList && !c.underOwnList) continue;
      if (c.iwad) files.Add(kIwadPath, *c.iwad);
      try {
        ReadOver(wad);
        ADD_FAILURE() << c.what << " was taken for a game";
      } catch (const UserFault& fault) {
        EXPECT_EQ(fault.what(), c.message) << c.what;
        EXPECT_EQ(fault.report(), c.report) << c.what;
      }
      // Checked after every fault, so that a game refused halfway is known to be let go as well.
      EXPECT_EQ(files.openFiles(), 0) << c.what;
    }
  }
}

TEST_F(IwadTexturesTest, ReadErrorOnTheGamesFileNamesTheIwad) {
  files.Add(kIwadPath, GameWad());
  files.Add("MAPS.WAD", MapsOnly());
  WadFile channel =
      WadFile::Open(files, "MAPS.WAD", FileAccess::kRead, "MAPS.WAD");
  const WadDirectory directory = ScanDirectory(channel);
  // Set only once the WAD is open and its directory scanned, so that the first read to fail is one
  // of the game's. ReadOver would not do here, as it opens the WAD itself.
  files.FailReadsAfter(0);
  try {
    ReadOverTheGame(channel, directory);
    ADD_FAILURE() << "read a failing IWAD";
  } catch (const UserFault& fault) {
    EXPECT_STREQ(fault.what(), "READ ERROR ON IWAD FILE");
  }
  channel.Close();
}

// The WAD's own lumps stay the WAD's: their damage is the WAD's.
TEST_F(IwadTexturesTest, DamageInTheWadsOwnListIsTheWads) {
  files.Add(kIwadPath, GameWad());
  std::string wad =
      WadBuilder("PWAD").AddTextureLump("TEXTURE1", {"A"}).Build();
  // The same damage as in the game's list above, now in the WAD. The game is sound, so only the
  // origin of the lump decides between "WAD FILE" and "IWAD FILE" in the text.
  wad[12] = 9;
  try {
    ReadOver(wad);
    ADD_FAILURE() << "took a damaged list";
  } catch (const UserFault& fault) {
    EXPECT_STREQ(fault.what(), "WAD FILE IS DAMAGED");
  }
}

}  // namespace
}  // namespace kv
