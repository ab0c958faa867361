/*
 * Checks which SIDEDEFS lump the level lookup picks, and how it fails, on WADs built in memory. A
 * test builds the bytes, DirectoryOf opens and scans them as a real file would be, and the lookup
 * then works on the directory alone. Expected positions come from the same bytes by a separate
 * way, SidedefsOf or the backward scan, so that an error in the lookup cannot hide in the
 * expectation. Damage is made by patching directory entries after the build, and failures are
 * compared by their text through FaultOf.
 */
#include "wad/level_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fault.h"
#include "support/memory_file_system.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::BuiltLump;
using testing::LittleEndian32;
using testing::Sidedef;
using testing::WadBuilder;

constexpr char kPath[] = "GAME.WAD";
// Level indexes run against play order: the level number is 27 - index, so 26 gives 27 - 26 = 1.
constexpr int kWorld1Level1 = 26;

// The count is what tells one level from another in these tests: a record takes 30 bytes, so
// Sidedefs(5) makes a lump of 150.
std::vector<Sidedef> Sidedefs(int count) {
  return std::vector<Sidedef>(static_cast<std::size_t>(count),
                              Sidedef{0, 0, "STARTAN3", "-", "-", 0});
}

std::string EpisodeMarker(int world, int level) {
  return "E" + std::to_string(world) + "M" + std::to_string(level);
}

// Pads to the two digits a map marker must have: 5 gives MAP05, 27 gives MAP27. It holds for n
// from 0 to 99.
std::string MapMarker(int n) {
  return (n < 10 ? "MAP0" : "MAP") + std::to_string(n);
}

// Levels of different sizes, so that taking the wrong level's lump shows.
WadBuilder& AddEpisodes(WadBuilder& builder, int worlds) {
  for (int world = 1; world <= worlds; ++world) {
    for (int level = 1; level <= 9; ++level) {
      // World times ten plus level gives no count twice, since a level is at most 9: E1M9 has 19
      // sidedefs and E2M1 has 21.
      builder.AddLevel(EpisodeMarker(world, level),
                       Sidedefs(world * 10 + level));
    }
  }
  return builder;
}

// Map n gets n sidedefs, so a lump's size alone shows which map it belongs to.
std::string MapWad(int maps) {
  WadBuilder builder;
  for (int n = 1; n <= maps; ++n) builder.AddLevel(MapMarker(n), Sidedefs(n));
  return builder.Build();
}

// Reads four bytes as an unsigned little-endian number, from the highest byte down: 0C 00 00 00
// gives 12.
std::uint32_t Field(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    // The cast keeps a byte of 0x80 or more from being widened as a negative number, which would
    // set all the higher bits.
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// The SIDEDEFS entry of the last level of that name, where the builder puts
// it: third after the marker.
BuiltLump SidedefsOf(const std::string& wad, const std::string& marker) {
  const std::vector<BuiltLump> lumps = testing::ReadDirectoryOf(wad);
  // Goes from the end, so the first match is the last marker of that name, the one the lookup must
  // choose. The condition tests i before lowering it, which lets an unsigned index stop at 0.
  for (std::size_t i = lumps.size(); i-- > 0;) {
    if (lumps[i].name == marker) return lumps.at(i + 3);
  }
  // A marker that is not there is a mistake in the test itself, so it must not look like one of
  // the lookup's own faults.
  throw std::logic_error("no " + marker + " in the test's WAD");
}

// Sets the position and size of the directory's entry number `entry`.
void PatchEntry(std::string& wad, std::size_t entry, std::uint32_t filepos,
                std::uint32_t size) {
  // The header holds the directory's offset at byte 8, and an entry takes 16 bytes. Eight bytes
  // replace eight, so nothing in the file moves and the entry's name, in its second half, stays.
  const std::size_t at = Field(wad, 8) + 16 * entry;
  wad.replace(at, 8, LittleEndian32(filepos) + LittleEndian32(size));
}

// Gives the entry's number where SidedefsOf gives its contents, for PatchEntry to write to. It
// counts on the same layout, and the entry three after the marker is not checked by name.
std::size_t EntryNumberOfSidedefs(const std::string& wad,
                                  const std::string& marker) {
  const std::vector<BuiltLump> lumps = testing::ReadDirectoryOf(wad);
  for (std::size_t i = lumps.size(); i-- > 0;) {
    if (lumps[i].name == marker) return i + 3;
  }
  throw std::logic_error("no " + marker + " in the test's WAD");
}

// The directory outlives both the closed WAD and the memory file system, which is enough because
// the lookup takes nothing but the directory.
WadDirectory DirectoryOf(const std::string& bytes) {
  MemoryFileSystem files;
  files.Add(kPath, bytes);
  WadFile wad = WadFile::Open(files, kPath, FileAccess::kRead, kPath);
  WadDirectory directory = ScanDirectory(wad);
  wad.Close();
  return directory;
}

// The message a check of the range gives, or "" when every level passes.
std::string FaultOf(const std::string& wad, int startIndex, int endIndex) {
  try {
    FindChosenLevels(DirectoryOf(wad), startIndex, endIndex);
    return "";
  } catch (const UserFault& fault) {
    // Only a UserFault becomes text. Any other exception passes through and fails the test, so a
    // fault of the program cannot be mistaken for a message to the user.
    return fault.what();
  }
}

void ExpectLump(const LevelLump& found, const BuiltLump& expected,
                const std::string& what) {
  EXPECT_EQ(found.offset, expected.offset) << what;
  EXPECT_EQ(found.lumpSize, expected.size) << what;
}

// The original tool's scan: from the file's last 16 bytes backwards, entry
// by entry, up to and including PLAYPAL, keeping the SIDEDEFS entries in the
// order met.
std::vector<BuiltLump> OriginalBackwardScan(const std::string& wad) {
  std::vector<BuiltLump> levelLumpList;
  // This relies on the directory being the last thing in the file and on a PLAYPAL entry in it,
  // which is the only thing that ends the loop.
  for (std::size_t at = wad.size() - 16;; at -= 16) {
    // SIDEDEFS fills all eight bytes of a name, while PLAYPAL has seven and is compared without
    // its eighth.
    if (wad.compare(at + 8, 8, "SIDEDEFS") == 0) {
      levelLumpList.push_back({"SIDEDEFS", Field(wad, at), Field(wad, at + 4)});
    }
    if (wad.compare(at + 8, 7, "PLAYPAL") == 0) return levelLumpList;
  }
}

TEST(FindLevel, GivesTheEntriesOfTheOriginalScanForTheOriginalLayout) {
  WadBuilder builder;
  // PLAYPAL goes in ahead of the levels so that the backward scan passes all 27 of them before it
  // stops.
  builder.AddLump("PLAYPAL", std::string(768, '\1'))
      .AddLump("COLORMAP", std::string(34, '\2'));
  AddEpisodes(builder, 3).AddLump("TEXTURE1", std::string(4, '\0'));
  const std::string wad = builder.Build();
  const std::vector<BuiltLump> levelLumpList = OriginalBackwardScan(wad);
  ASSERT_EQ(levelLumpList.size(), 27u);

  const WadDirectory directory = DirectoryOf(wad);
  for (int levelIndex = 0; levelIndex < 27; ++levelIndex) {
    const LevelLump found = FindLevel(directory, levelIndex);
    EXPECT_EQ(found.levelNumber, 27 - levelIndex);
    // The scan meets E3M9 first and E1M1 last, so a lump's place in its list is the level index
    // itself: 0 for E3M9, 26 for E1M1.
    ExpectLump(found, levelLumpList[levelIndex],
               "index " + std::to_string(levelIndex));
  }
}

TEST(FindLevel, FindsWorldOneLevelOneOfAFourEpisodeWad) {
  WadBuilder builder;
  const std::string wad = AddEpisodes(builder, 4).Build();
  const WadDirectory directory = DirectoryOf(wad);
  // All 4 * 9 levels are counted, though only the first 27 can be looked up. Index 0 must
  // therefore still give E3M9, not E4M9, which is the last in the file.
  EXPECT_EQ(directory.levelCount, 36);
  ExpectLump(FindLevel(directory, kWorld1Level1), SidedefsOf(wad, "E1M1"),
             "E1M1");
  ExpectLump(FindLevel(directory, 0), SidedefsOf(wad, "E3M9"), "E3M9");
}

TEST(FindLevel, NumbersMapsOneToTwentySevenInPlayOrder) {
  const std::string wad = MapWad(32);
  const WadDirectory directory = DirectoryOf(wad);
  ExpectLump(FindLevel(directory, kWorld1Level1), SidedefsOf(wad, "MAP01"),
             "MAP01");
  // Index 17 is level 27 - 17 = 10, the first map whose number does not start with 0.
  ExpectLump(FindLevel(directory, 17), SidedefsOf(wad, "MAP10"), "MAP10");
  ExpectLump(FindLevel(directory, 0), SidedefsOf(wad, "MAP27"), "MAP27");
}

TEST(FindLevel, PrefersTheEpisodeMarkerWhereBothKindsAreThere) {
  const std::string wad = WadBuilder()
                              .AddLevel("MAP01", Sidedefs(1))
                              .AddLevel("E1M1", Sidedefs(2))
                              .AddLevel("MAP02", Sidedefs(3))
                              .Build();
  const WadDirectory directory = DirectoryOf(wad);
  ExpectLump(FindLevel(directory, 26), SidedefsOf(wad, "E1M1"), "E1M1");
  // The choice is made level by level: the WAD has an ExMy marker, but none for level 2, so MAP02
  // serves for it.
  ExpectLump(FindLevel(directory, 25), SidedefsOf(wad, "MAP02"), "MAP02");
}

TEST(FindLevel, TakesTheLastOfTwoMarkersOfOneName) {
  for (const std::string marker : {"E1M1", "MAP01"}) {
    const std::string wad = WadBuilder()
                                .AddLevel(marker, Sidedefs(2))
                                .AddLevel(marker, Sidedefs(5))
                                .Build();
    const LevelLump found = FindLevel(DirectoryOf(wad), kWorld1Level1);
    // The second level has 5 records, 150 bytes; the first one's 2 would give 60.
    EXPECT_EQ(found.lumpSize, 5 * 30) << marker;
    ExpectLump(found, SidedefsOf(wad, marker), marker);
  }
}

TEST(FindLevel, TakesTheFirstSidedefsWhereverItStandsInTheLevel) {
  std::string wad = WadBuilder()
                        .AddLump("E1M1", "")
                        .AddLump("THINGS", std::string(10, '\0'))
                        .AddLump("BEHAVIOR", "")
                        .AddLump("SIDEDEFS", testing::SidedefsLump(Sidedefs(4)))
                        .AddLump("SIDEDEFS", testing::SidedefsLump(Sidedefs(7)))
                        .Build();
  EXPECT_EQ(FindLevel(DirectoryOf(wad), kWorld1Level1).lumpSize, 4 * 30);
}

TEST(FindLevel, NeverBorrowsTheNextLevelsSidedefs) {
  const std::string wad = WadBuilder()
                              .AddLevel("E1M1", Sidedefs(1))
                              .AddLump("E1M2", "")
                              .AddLump("THINGS", "")
                              .AddLevel("E1M3", Sidedefs(3))
                              .Build();
  // The search from E1M2 passes THINGS and stops at the E1M3 marker. Without that stop it would
  // return E1M3's lump of 3 sidedefs.
  EXPECT_EQ(FaultOf(wad, 25, 25), "NO LEVEL E1M2 IN WAD");
  EXPECT_EQ(FaultOf(wad, 24, 24), "");
}

struct MarkerCase {
  std::string name;
  bool isMarker;
};

// A name taken for a marker ends the level before it, so E1M1 loses the
// SIDEDEFS that follows the name.
TEST(FindLevel, EndsALevelOnlyAtANameOfMarkerForm) {
  // The form alone counts, not whether the level is in play: MAP99 and E9M9 end a level too.
  // Episode and level digits start at 1, map digits at 0, so E0M1 is no marker but MAP00 is. The
  // explicit length of 7 keeps the bytes after the NUL in the name.
  const MarkerCase cases[] = {
      {"E2M1", true},    {"E9M9", true},    {"MAP00", true},
      {"MAP99", true},   {"E1M2", true},    {std::string("E3M3\0XY", 7), true},
      {"e2m1", false},   {"E0M1", false},   {"E1M0", false},
      {"E1M10", false},  {"EAM1", false},   {"MAP1", false},
      {"MAP100", false}, {"map02", false},  {"MAPA1", false},
      {"XE1M1", false},  {"THINGS", false},
  };
  for (const MarkerCase& c : cases) {
    const std::string wad =
        WadBuilder()
            .AddLump("E1M1", "")
            .AddLump(c.name, "")
            .AddLump("SIDEDEFS", testing::SidedefsLump(Sidedefs(2)))
            .Build();
    EXPECT_EQ(FaultOf(wad, kWorld1Level1, kWorld1Level1),
              c.isMarker ? "NO LEVEL E1M1 IN WAD" : "")
        << c.name;
  }
}

// A marker counts by its name up to the first NUL, and only the markers of
// the 27 levels in play stand for one: E4M1 or MAP28 is never a level's.
TEST(FindChosenLevels, KnowsALevelByItsMarkerNameUpToTheFirstNul) {
  // E4M1 would be level 28 and E9M9 level 81 if the episode were not limited to 3, both past the
  // lookup's last slot, 27.
  const std::string episodes =
      WadBuilder()
          .AddLevel("E4M1", Sidedefs(1))
          .AddLevel("E9M9", Sidedefs(2))
          .AddLevel(std::string("E1M1\0XYZ", 8), Sidedefs(3))
          .AddLevel("E3M9", Sidedefs(4))
          .Build();
  const WadDirectory episodeDirectory = DirectoryOf(episodes);
  EXPECT_EQ(FindChosenLevels(episodeDirectory, 26, 26).at(0).lumpSize, 3 * 30);
  EXPECT_EQ(FindChosenLevels(episodeDirectory, 0, 0).at(0).lumpSize, 4 * 30);
  EXPECT_EQ(FaultOf(episodes, 26, 25), "NO LEVEL E1M2 IN WAD");

  const std::string maps =
      WadBuilder()
          .AddLevel("MAP00", Sidedefs(1))
          .AddLevel("MAP28", Sidedefs(2))
          .AddLevel(std::string("MAP01\0Z", 7), Sidedefs(3))
          .AddLevel("MAP99", Sidedefs(4))
          .Build();
  EXPECT_EQ(FindChosenLevels(DirectoryOf(maps), 26, 26).at(0).lumpSize, 3 * 30);
  // Index 1 is level 26. MAP28 and MAP99 are there, but neither fills the place of a missing map.
  EXPECT_EQ(FaultOf(maps, 1, 0), "NO LEVEL MAP26 IN WAD");
}

struct MissingCase {
  const char* what;
  std::string wad;
  int levelIndex;
  std::string message;
};

TEST(FindLevel, NamesAMissingLevelAsThePlayerKnowsIt) {
  WadBuilder oneEpisode;
  AddEpisodes(oneEpisode, 1);
  // The level number is turned back into a name: index 17 is level 10, the first of world 2, so
  // E2M1; index 22 is level 5, so MAP05. With both kinds of marker the ExMy form is used even
  // though MAP01 comes first, and with no marker at all it is the default.
  const MissingCase cases[] = {
      {"an episode WAD", oneEpisode.Build(), 17, "NO LEVEL E2M1 IN WAD"},
      {"a map WAD", MapWad(4), 22, "NO LEVEL MAP05 IN WAD"},
      {"a map WAD, last level", MapWad(26), 0, "NO LEVEL MAP27 IN WAD"},
      {"a WAD of both kinds",
       WadBuilder().AddLevel("MAP01", {}).AddLevel("E1M1", {}).Build(), 25,
       "NO LEVEL E1M2 IN WAD"},
      {"a WAD without levels",
       WadBuilder("PWAD").AddLump("TEXTURE1", "").Build(), 26,
       "NO LEVEL E1M1 IN WAD"},
  };
  for (const MissingCase& c : cases) {
    EXPECT_EQ(FaultOf(c.wad, c.levelIndex, c.levelIndex), c.message) << c.what;
  }
}

TEST(FindChosenLevels, GivesEveryLevelOfTheRangeInPlayOrder) {
  WadBuilder builder;
  const std::string wad = AddEpisodes(builder, 1).Build();
  // Both ends belong to the range: 26 down to 18 is nine levels, numbers 1 to 9.
  const std::vector<LevelLump> levels =
      FindChosenLevels(DirectoryOf(wad), kWorld1Level1, 18);
  ASSERT_EQ(levels.size(), 9u);
  for (int level = 1; level <= 9; ++level) {
    const LevelLump& found = levels[static_cast<std::size_t>(level - 1)];
    EXPECT_EQ(found.levelNumber, level);
    ExpectLump(found, SidedefsOf(wad, EpisodeMarker(1, level)),
               EpisodeMarker(1, level));
  }
}

TEST(FindChosenLevels, HoldsNoLevelForARangeThatRunsBackwards) {
  WadBuilder builder;
  const std::string wad = AddEpisodes(builder, 1).Build();
  EXPECT_TRUE(FindChosenLevels(DirectoryOf(wad), 18, 26).empty());
}

struct DamageCase {
  const char* what;
  // Relative to the file's length where marked.
  std::int64_t filepos;
  // Wider than the 32-bit field it is written to, so that the table can hold 0xFFFFFFFF as a
  // positive number and filepos can be a negative distance from the end.
  std::int64_t size;
  bool fromEnd;
  bool damaged;
};

TEST(FindLevel, RefusesASidedefsLumpThatReachesPastTheEndOfTheFile) {
  // The bound is the file's length, and a lump may end exactly on it. From 29 bytes before the end
  // only 29 are left, too few for 30. A start past the end is refused even for an empty lump. The
  // last case would slip through a 32-bit sum, as 0xFFFFFFF0 + 30 wraps round to 14.
  const DamageCase cases[] = {
      {"ending at the last byte", -30, 30, true, false},
      {"ending one byte past it", -29, 30, true, true},
      {"empty, at the end", 0, 0, true, false},
      {"starting past the end", 1, 0, true, true},
      {"a size of 4 GiB", 12, 0xFFFFFFFF, false, true},
      {"a position near 4 GiB", 0xFFFFFFF0, 30, false, true},
  };
  const std::string good = WadBuilder().AddLevel("E1M1", Sidedefs(3)).Build();
  for (const DamageCase& c : cases) {
    std::string wad = good;
    const std::int64_t filepos =
        c.fromEnd ? static_cast<std::int64_t>(wad.size()) + c.filepos
                  : c.filepos;
    PatchEntry(wad, EntryNumberOfSidedefs(wad, "E1M1"),
               static_cast<std::uint32_t>(filepos),
               static_cast<std::uint32_t>(c.size));
    EXPECT_EQ(FaultOf(wad, kWorld1Level1, kWorld1Level1),
              c.damaged ? "WAD FILE IS DAMAGED" : "")
        << c.what;
  }
}

TEST(FindChosenLevels, ReportsTheFirstFailureInPlayOrder) {
  WadBuilder builder;
  builder.AddLevel("E1M1", Sidedefs(1)).AddLevel("E1M3", Sidedefs(3));
  std::string level2Missing = builder.Build();
  // E1M3 is damaged as well, so the expected message shows that the missing E1M2, earlier in play
  // order, is reported first.
  PatchEntry(level2Missing, EntryNumberOfSidedefs(level2Missing, "E1M3"), 0,
             0xFFFFFFFF);
  EXPECT_EQ(FaultOf(level2Missing, 26, 24), "NO LEVEL E1M2 IN WAD");

  // E1M2 now stands after E1M3 in the file, so play order and file order differ. The new build has
  // an undamaged E1M3, and index 23 asks for E1M4, which is missing but comes after the damaged
  // level.
  builder.AddLevel("E1M2", Sidedefs(2));
  std::string level2Damaged = builder.Build();
  PatchEntry(level2Damaged, EntryNumberOfSidedefs(level2Damaged, "E1M2"), 0,
             0xFFFFFFFF);
  EXPECT_EQ(FaultOf(level2Damaged, 26, 23), "WAD FILE IS DAMAGED");
  // A damaged level outside the range does no harm.
  EXPECT_EQ(FaultOf(level2Damaged, 26, 26), "");
}

TEST(FindLevel, GivesExactPositionsBeyondSixteenMebibytes) {
  // An odd offset above 2^24, which a 32-bit float cannot hold.
  const std::string wad = WadBuilder()
                              .AddLump("PADDING", std::string(16777217, 'P'))
                              .AddLevel("E1M1", Sidedefs(3))
                              .AddLevel("E1M2", Sidedefs(5))
                              .Build();
  const std::vector<LevelLump> levels =
      FindChosenLevels(DirectoryOf(wad), 26, 25);
  ASSERT_EQ(levels.size(), 2u);
  // The header's 12 bytes, the padding, and the 10 and 14 bytes of the level's two lumps before
  // its SIDEDEFS make 16777253.
  EXPECT_EQ(levels[0].offset, 12 + 16777217 + 10 + 14);
  ExpectLump(levels[0], SidedefsOf(wad, "E1M1"), "E1M1");
  ExpectLump(levels[1], SidedefsOf(wad, "E1M2"), "E1M2");
}

TEST(FindLevel, FaultsOnAnIndexOutsideThePlayOrder) {
  // Not a level the user could name: a fault of the program, not of the WAD.
  const WadDirectory directory = DirectoryOf(MapWad(1));
  // The nearest indexes outside the range: they would give level numbers 28 and 0.
  for (int levelIndex : {-1, 27}) {
    try {
      FindLevel(directory, levelIndex);
      ADD_FAILURE() << levelIndex << " was taken";
    } catch (const UserFault& fault) {
      // This handler stands ahead of the one for Fault so that a UserFault fails the test; a plain
      // Fault reaches the empty handler, which is the wanted outcome.
      ADD_FAILURE() << levelIndex << " gave " << fault.what();
    } catch (const Fault&) {
    }
  }
}

}  // namespace
}  // namespace kv
