// SPDX-License-Identifier: GPL-2.0-or-later
// The levels of the Freedoom WADs that Debian installs, found in copies of
// them held in memory.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "levels/level_lookup.h"
#include "support/installed_freedoom.h"
#include "support/memory_file_system.h"
#include "support/wad_builder.h"
#include "wad/wad_directory.h"

namespace kv {
namespace {

using testing::BuiltLump;
using testing::InstalledFreedoomWad;
using testing::kFreedoomDirectory;

// Each test loads one WAD, then compares the level lookup's answers with a second, separate
// reading of the same bytes.
class FreedoomTest : public ::testing::Test {
 protected:
  void Load(const std::string& name) {
    const std::optional<std::string> copy = InstalledFreedoomWad(name);
    if (!copy) {
      // The skip returns from Load alone, so each test must ask IsSkipped() before it uses the
      // directory.
      GTEST_SKIP() << kFreedoomDirectory << name
                   << " is missing; install Debian's freedoom package";
    }
    bytes = *copy;
    files.Add(name, bytes);
    WadFile wad = WadFile::Open(files, name, FileAccess::kRead, name);
    directory = ScanDirectory(wad);
    // The file is closed once scanned; the checks afterwards need only the directory and the bytes
    // kept here.
    wad.Close();
  }

  // A level's SIDEDEFS where every Doom map keeps it, third after the
  // marker, from the directory as read apart from the code under test.
  BuiltLump SidedefsOf(const std::string& marker) const {
    const std::vector<BuiltLump> lumps = testing::ReadDirectoryOf(bytes);
    for (std::size_t i = 0; i < lumps.size(); ++i) {
      if (lumps[i].name == marker) {
        // ASSERT_EQ can't be used in a function that returns a value, so a wrong name is recorded
        // and the lump is returned anyway. A marker with fewer than three lumps after it makes
        // at() throw.
        EXPECT_EQ(lumps.at(i + 3).name, "SIDEDEFS") << marker;
        return lumps.at(i + 3);
      }
    }
    ADD_FAILURE() << "no " << marker;
    return {};
  }

  void ExpectLevel(int levelNumber, const std::string& marker) const {
    const std::vector<LevelLump> levels =
        RequireLevelRange(directory, levelNumber, levelNumber);
    // This must stop the function, since levels[0] is read below.
    ASSERT_EQ(levels.size(), 1u);
    const BuiltLump expected = SidedefsOf(marker);
    EXPECT_EQ(levels[0].levelNumber, levelNumber) << marker;
    EXPECT_EQ(levels[0].offset, expected.offset) << marker;
    EXPECT_EQ(levels[0].lumpSize, expected.size) << marker;
    // Two sizes of zero would pass the comparison above, so an empty lump is refused here.
    EXPECT_GT(expected.size, 0u) << marker;
  }

  std::string bytes;
  MemoryFileSystem files;
  WadDirectory directory;
};

TEST_F(FreedoomTest, PhaseOneHasThirtySixLevelsAndStartsAtE1M1) {
  Load("freedoom1.wad");
  if (IsSkipped()) return;
  EXPECT_EQ(directory.levelCount, 36);
  ExpectLevel(1, "E1M1");
  // Levels are numbered straight through the episodes, nine to each: E2M1 is 9 + 1 = 10, E3M9 is
  // 18 + 9 = 27 and E4M1 is 27 + 1 = 28.
  ExpectLevel(10, "E2M1");
  ExpectLevel(27, "E3M9");
  ExpectLevel(28, "E4M1");
  ExpectLevel(36, "E4M9");
  EXPECT_EQ(files.writeCalls(), 0);
}

TEST_F(FreedoomTest, PhaseTwoHasThirtyTwoLevelsAndStartsAtMap01) {
  Load("freedoom2.wad");
  if (IsSkipped()) return;
  EXPECT_EQ(directory.levelCount, 32);
  ExpectLevel(1, "MAP01");
  ExpectLevel(10, "MAP10");
  ExpectLevel(27, "MAP27");
  ExpectLevel(28, "MAP28");
  ExpectLevel(32, "MAP32");
  // Looking levels up must leave the WAD as it was, so no write may have been counted.
  EXPECT_EQ(files.writeCalls(), 0);
}

}  // namespace
}  // namespace kv
