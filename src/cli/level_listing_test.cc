// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/level_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "support/wad_builder.h"
#include "wad/wad_file.h"

namespace kv {
namespace {

using testing::Sidedef;
using testing::WadBuilder;

std::string ListingOf(const std::string& wad) {
  MemoryFileSystem files;
  files.Add("x.wad", wad);
  WadFile file = WadFile::Open(files, "x.wad", FileAccess::kRead, "X.WAD");
  const std::string text = LevelListingText(ScanDirectory(file));
  file.Close();
  return text;
}

// In the order a run takes them, each with its form and three fields a
// side definition, a part-record left out as the walk leaves it.
TEST(LevelListingText, GivesEveryLevelInPlayOrderWithItsFieldsAndList) {
  WadBuilder builder;
  builder.AddTextureLump("TEXTURE1", {"AASTINKY", "STARTAN3"})
      .AddLevel("MAP01", std::vector<Sidedef>(5))
      .AddLevel("E1M2", std::vector<Sidedef>(1000))
      .AddLevel("MAP02", std::vector<Sidedef>(2))
      .AddLump("BEHAVIOR", "")
      .AddLump("MAP03", "")
      .AddLump("TEXTMAP", "namespace = \"doom\";")
      .AddLump("ENDMAP", "")
      .AddLump("MAP04", "")
      .AddLump("SIDEDEFS", std::string(61, '\0'));
  EXPECT_EQ(ListingOf(builder.Build()),
            "E1M2\tDOOM\t3000\tTEXTURE1\n"
            "MAP01\tDOOM\t15\tTEXTURE1\n"
            "MAP02\tHexen\t6\tTEXTURE1\n"
            "MAP03\tUDMF\t-\tTEXTURE1\n"
            "MAP04\tDOOM\t6\tTEXTURE1\n");
}

// A map WAD takes the game's list: it has none of its own.
TEST(LevelListingText, SaysWhereTheWadHasNoListOfItsOwn) {
  EXPECT_EQ(ListingOf(WadBuilder("PWAD")
                          .AddLevel("MAP07", std::vector<Sidedef>(1))
                          .AddLump("TEXTURE2", "")
                          .Build()),
            "MAP07\tDOOM\t3\t-\n");
  EXPECT_EQ(ListingOf(WadBuilder("PWAD").Build()), "");
}

}  // namespace
}  // namespace kv
