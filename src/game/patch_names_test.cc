// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/patch_names.h"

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
using testing::PatchNamesLump;
using testing::TestWad;
using testing::TextureField;
using testing::WadBuilder;

// Feeds name lists, whole and damaged, to the reader through a WAD built in memory. Read stores
// the bytes as PNAMES, finds the lump and returns its names; the fault texts it is given go with
// the WAD, so a test can tell whose text a fault carries.
class PatchNamesTest : public ::testing::Test {
 protected:
  std::vector<std::string> Read(const std::string& pnames,
                                const WadFaultTexts& texts = kWadFaultTexts) {
    TestWad wad(files, "W.WAD",
                WadBuilder("PWAD").AddLump("PNAMES", pnames).Build(), texts);
    const GameLumps lumps({wad.loaded()});
    return ReadPatchNames(*testing::FindLump(lumps, "PNAMES"));
  }
  MemoryFileSystem files;
};

TEST_F(PatchNamesTest, NamesByPatchNumberAsTheGameComparesThem) {
  // The explicit length of 7 keeps the bytes after the NUL in the input; they must not reach the
  // name.
  EXPECT_EQ(
      Read(PatchNamesLump({"wall00_1", "SW1", std::string("DOOR\0ab", 7)})),
      (std::vector<std::string>{TextureField("WALL00_1"), TextureField("SW1"),
                                TextureField("DOOR")}));
}

TEST_F(PatchNamesTest, BytesAfterTheCountedNamesAreNoNames) {
  // The trailing text is 8 bytes, just wide enough to pass for a second name if the count were
  // ignored.
  EXPECT_EQ(Read(LittleEndian32(1) + TextureField("ONE") + "trailing"),
            std::vector<std::string>{TextureField("ONE")});
}

// A count that claims more names than the lump holds, or a lump too short
// for its count, is a damaged list, named after its file.
TEST_F(PatchNamesTest, ACountThatLiesIsDamage) {
  // The first claims 3 names in 20 bytes, which hold 2; the last two are shorter than the count
  // itself.
  for (const std::string& lump :
       {LittleEndian32(3) + TextureField("ONE") + TextureField("TWO"),
        LittleEndian32(0xFFFFFFFF) + TextureField("ONE"), std::string("\1\0"),
        std::string()}) {
    try {
      Read(lump, kIwadFaultTexts);
      ADD_FAILURE() << "read a damaged PNAMES of " << lump.size() << " bytes";
    } catch (const UserFault& fault) {
      // Differs from the default texts, so the message must come from the lump's own file.
      EXPECT_STREQ(fault.what(), "IWAD FILE IS DAMAGED");
    }
  }
}

// An entry whose size reaches past the end of the file.
TEST_F(PatchNamesTest, ALumpPastTheFileIsDamage) {
  TestWad wad(
      files, "W.WAD",
      WadBuilder("PWAD").AddLump("PNAMES", PatchNamesLump({"A"})).Build());
  GameLump lump = *testing::FindLump(GameLumps({wad.loaded()}), "PNAMES");
  // The count of 1 still fits the larger size, so only the check against the file can throw.
  lump.size += 1000;
  EXPECT_THROW(ReadPatchNames(lump), UserFault);
}

TEST_F(PatchNamesTest, KeepsNoMoreNamesThanATextureCanNumber) {
  // The lump holds all the names it counts, so the list is shortened, not refused.
  std::vector<std::string> many(kMaxPatchNames + 5, "P");
  EXPECT_EQ(Read(PatchNamesLump(many)).size(), kMaxPatchNames);
}

}  // namespace
}  // namespace kv
