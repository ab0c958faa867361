// SPDX-License-Identifier: GPL-2.0-or-later
#include "levels/level_lookup.h"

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

// The tests build small WADs in memory as byte strings, scan them through DirectoryOf and compare
// what the lookup returns or throws with what the same bytes say. Expected positions come from a
// separate reading of those bytes, by testing::ReadDirectoryOf or Field, not from the lookup
// itself. Damage is made afterwards: PatchEntry overwrites one directory entry of a finished WAD,
// leaving its length as it was. FaultOf, NamedFaultOf and SectorsFaultOf turn a UserFault into its
// text and success into "", so that tables of cases can compare strings. The helpers that find a
// SIDEDEFS or SECTORS by its distance from the marker hold only for levels made by AddLevel.
constexpr char kPath[] = "GAME.WAD";
constexpr int kWorld1Level1 = 1;

// Only the count matters to most tests: each side definition takes 30 bytes in the lump, so
// Sidedefs(5) makes one of 150 bytes, and the size alone tells which level was found.
std::vector<Sidedef> Sidedefs(int count) {
  return std::vector<Sidedef>(static_cast<std::size_t>(count),
                              Sidedef{0, 0, "STARTAN3", "-", "-", 0});
}

// World and level must each be a single digit. A level of 10 would give "E1M10", which has five
// characters and is no marker.
std::string EpisodeMarker(int world, int level) {
  return "E" + std::to_string(world) + "M" + std::to_string(level);
}

// Holds for 0 to 99: 7 gives '0' and '7', so "MAP07". At 100 the tens place would become the
// character after '9'.
std::string MapMarker(int n) {
  std::string marker = "MAP??";
  marker[3] = static_cast<char>('0' + n / 10);
  marker[4] = static_cast<char>('0' + n % 10);
  return marker;
}

// Levels of different sizes, so that taking the wrong level's lump shows.
WadBuilder& AddEpisodes(WadBuilder& builder, int worlds) {
  for (int world = 1; world <= worlds; ++world) {
    for (int level = 1; level <= 9; ++level) {
      // The count is different for each level: E1M9 gets 19 side definitions, E2M1 gets 21 and
      // E9M9 gets 99. Equal counts would let a lookup that is one level off pass on size.
      builder.AddLevel(EpisodeMarker(world, level),
                       Sidedefs(world * 10 + level));
    }
  }
  return builder;
}

// MAPnn gets nn side definitions, so its SIDEDEFS is 30 nn bytes long and no two maps match in
// size. The maps stand in the directory in play order, without gaps.
std::string MapWad(int maps) {
  WadBuilder builder;
  for (int n = 1; n <= maps; ++n) builder.AddLevel(MapMarker(n), Sidedefs(n));
  return builder.Build();
}

// Reads a little-endian 32-bit number. At least four bytes must follow `at`, since the index is
// not checked.
std::uint32_t Field(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Starts at the highest byte and shifts it up: 2C 01 00 00 is read as 0, 0, 1, then 1 * 256 + 44
  // = 300. The cast to unsigned char matters where char is signed: a byte of FF would otherwise
  // widen to all ones and spoil the higher bytes.
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// The SIDEDEFS entry of the last level of that name, where the builder puts
// it: third after the marker.
BuiltLump SidedefsOf(const std::string& wad, const std::string& marker) {
  const std::vector<BuiltLump> lumps = testing::ReadDirectoryOf(wad);
  // Runs backwards so that the last of several markers of one name is taken, as the lookup takes
  // it. The test compares before it decrements, so index 0 is still visited and the unsigned index
  // never goes below it inside the loop.
  for (std::size_t i = lumps.size(); i-- > 0;) {
    if (lumps[i].name == marker) return lumps.at(i + 3);
  }
  // A misspelt marker in a test ends it here with its name, instead of comparing the lookup with
  // some unrelated lump.
  throw std::logic_error("no " + marker + " in the test's WAD");
}

// Sets the position and size of the directory's entry number `entry`.
void PatchEntry(std::string& wad, std::size_t entry, std::uint32_t filepos,
                std::uint32_t size) {
  // The header's field at byte 8 holds the directory's offset, and each entry takes 16 bytes:
  // position, size, then an 8-byte name. With a directory at 500, entry 3 begins at 548. Only the
  // first 8 bytes are replaced, so the name stays and nothing else in the file moves.
  const std::size_t at = Field(wad, 8) + 16 * entry;
  wad.replace(at, 8, LittleEndian32(filepos) + LittleEndian32(size));
}

// Gives the index that PatchEntry needs, where SidedefsOf gives the lump's position and size. Both
// count three entries on from the last marker of the name, so the two always speak of the same
// entry.
std::size_t EntryNumberOfSidedefs(const std::string& wad,
                                  const std::string& marker) {
  const std::vector<BuiltLump> lumps = testing::ReadDirectoryOf(wad);
  for (std::size_t i = lumps.size(); i-- > 0;) {
    if (lumps[i].name == marker) return i + 3;
  }
  throw std::logic_error("no " + marker + " in the test's WAD");
}

// The file system and the file are local and gone on return, so the directory handed back must not
// depend on either. Tests keep it for many lookups after a single scan.
WadDirectory DirectoryOf(const std::string& bytes) {
  MemoryFileSystem files;
  files.Add(kPath, bytes);
  WadFile wad = WadFile::Open(files, kPath, FileAccess::kRead, kPath);
  WadDirectory directory = ScanDirectory(wad);
  wad.Close();
  return directory;
}

// The message a check of the range gives, or "" when every level passes.
std::string FaultOf(const std::string& wad, int first, int last) {
  try {
    // The scan runs inside the try as well, so a UserFault from it would be returned as the
    // message too. A plain Fault, such as the one for level number 0, is not caught and fails the
    // test that caused it.
    RequireLevelRange(DirectoryOf(wad), first, last);
    return "";
  } catch (const UserFault& fault) {
    return fault.what();
  }
}

// Compares position and size only; tests that care about the level number or the entry's index
// check those themselves. The text in `what` tells which round of a loop failed.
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
  // The loop has no bound of its own. It needs a WAD whose directory ends at the file's last byte
  // and holds a PLAYPAL entry, which must stand before the levels for all of them to be met.
  for (std::size_t at = wad.size() - 16;; at -= 16) {
    if (wad.compare(at + 8, 8, "SIDEDEFS") == 0) {
      levelLumpList.push_back({"SIDEDEFS", Field(wad, at), Field(wad, at + 4)});
    }
    // PLAYPAL has seven letters and is padded to the eight bytes of the name field, so only seven
    // are compared. SIDEDEFS fills all eight.
    if (wad.compare(at + 8, 7, "PLAYPAL") == 0) return levelLumpList;
  }
}

TEST(RequireLevel, GivesTheEntriesOfTheOriginalScanForTheOriginalLayout) {
  WadBuilder builder;
  builder.AddLump("PLAYPAL", std::string(768, '\1'))
      .AddLump("COLORMAP", std::string(34, '\2'));
  // A lump after the last level shows that entries which are not SIDEDEFS do not shift the scan's
  // count.
  AddEpisodes(builder, 3).AddLump("TEXTURE1", std::string(4, '\0'));
  const std::string wad = builder.Build();
  const std::vector<BuiltLump> levelLumpList = OriginalBackwardScan(wad);
  // Three worlds of nine levels. This is an ASSERT because the loop below indexes the list up to
  // 26, which would read outside a shorter one.
  ASSERT_EQ(levelLumpList.size(), 27u);

  const WadDirectory directory = DirectoryOf(wad);
  // The original's list held level n at index 27 - n.
  for (int levelNumber = 1; levelNumber <= 27; ++levelNumber) {
    const LevelLump found = RequireLevel(directory, levelNumber);
    EXPECT_EQ(found.levelNumber, levelNumber);
    // The scan meets E3M9 first, so level 27 is at index 0 and level 1, met last, at index 26.
    ExpectLump(found, levelLumpList[27 - levelNumber],
               "level " + std::to_string(levelNumber));
  }
}

TEST(RequireLevel, FindsEveryLevelOfNineEpisodesByPlayOrder) {
  WadBuilder builder;
  const std::string wad = AddEpisodes(builder, 9).Build();
  const WadDirectory directory = DirectoryOf(wad);
  EXPECT_EQ(directory.levelCount, 81);
  for (int world = 1; world <= 9; ++world) {
    for (int level = 1; level <= 9; ++level) {
      // Play order runs on from world to world: E1M9 is 9, E2M1 is 10, E4M1 is 28 and E9M9 is 81,
      // the last number RequireLevel takes.
      const LevelLump found = RequireLevel(directory, 9 * (world - 1) + level);
      EXPECT_EQ(found.levelNumber, 9 * (world - 1) + level);
      ExpectLump(found, SidedefsOf(wad, EpisodeMarker(world, level)),
                 EpisodeMarker(world, level));
    }
  }
}

TEST(RequireLevel, NumbersMapsInPlayOrder) {
  // Without any ExMy marker each number falls back to the MAPnn name with the same digits. The WAD
  // stops at 81 because RequireLevel takes no higher number, although the names go on to MAP99.
  const std::string wad = MapWad(81);
  const WadDirectory directory = DirectoryOf(wad);
  const std::pair<int, const char*> cases[] = {
      {1, "MAP01"},  {10, "MAP10"}, {27, "MAP27"}, {28, "MAP28"}, {29, "MAP29"},
      {30, "MAP30"}, {31, "MAP31"}, {32, "MAP32"}, {81, "MAP81"}};
  for (const auto& [levelNumber, marker] : cases) {
    ExpectLump(RequireLevel(directory, levelNumber), SidedefsOf(wad, marker),
               marker);
  }
}

TEST(RequireLevel, PrefersTheEpisodeMarkerWhereBothKindsAreThere) {
  const std::string wad = WadBuilder()
                              .AddLevel("MAP01", Sidedefs(1))
                              .AddLevel("E1M1", Sidedefs(2))
                              .AddLevel("MAP02", Sidedefs(3))
                              .Build();
  const WadDirectory directory = DirectoryOf(wad);
  // Both markers stand for level 1 and E1M1 wins, though MAP01 comes first in the directory. Level
  // 2 has no E1M2 and falls back to MAP02, so the preference is settled level by level and not
  // once for the whole WAD.
  ExpectLump(RequireLevel(directory, 1), SidedefsOf(wad, "E1M1"), "E1M1");
  ExpectLump(RequireLevel(directory, 2), SidedefsOf(wad, "MAP02"), "MAP02");
}

TEST(RequireLevel, TakesTheLastOfTwoMarkersOfOneName) {
  for (const std::string marker : {"E1M1", "MAP01"}) {
    const std::string wad = WadBuilder()
                                .AddLevel(marker, Sidedefs(2))
                                .AddLevel(marker, Sidedefs(5))
                                .Build();
    const LevelLump found = RequireLevel(DirectoryOf(wad), kWorld1Level1);
    // SidedefsOf picks the last marker too, so the comparison below would not show it if both took
    // the wrong one. The plain number does: the first level's lump has 60 bytes, the second's 150.
    EXPECT_EQ(found.lumpSize, 5 * 30) << marker;
    ExpectLump(found, SidedefsOf(wad, marker), marker);
  }
}

TEST(RequireLevel, TakesTheFirstSidedefsWhereverItStandsInTheLevel) {
  std::string wad = WadBuilder()
                        .AddLump("E1M1", "")
                        .AddLump("THINGS", std::string(10, '\0'))
                        .AddLump("BEHAVIOR", "")
                        .AddLump("SIDEDEFS", testing::SidedefsLump(Sidedefs(4)))
                        .AddLump("SIDEDEFS", testing::SidedefsLump(Sidedefs(7)))
                        .Build();
  // The level is put together by hand with its SIDEDEFS fourth after the marker, not third as
  // AddLevel has it, so a lookup by fixed distance would fail. Of the two, the one of 120 bytes is
  // taken and the one of 210 ignored.
  EXPECT_EQ(RequireLevel(DirectoryOf(wad), kWorld1Level1).lumpSize, 4 * 30);
}

TEST(RequireLevel, NeverBorrowsTheNextLevelsSidedefs) {
  const std::string wad = WadBuilder()
                              .AddLevel("E1M1", Sidedefs(1))
                              .AddLump("E1M2", "")
                              .AddLump("THINGS", "")
                              .AddLevel("E1M3", Sidedefs(3))
                              .Build();
  // The search for E1M2 passes THINGS and stops at the marker E1M3, before that level's SIDEDEFS.
  // The second check shows that the lump is still found under its own level.
  EXPECT_EQ(FaultOf(wad, 2, 2), "NO LEVEL E1M2 IN WAD");
  EXPECT_EQ(FaultOf(wad, 3, 3), "");
}

struct MarkerCase {
  std::string name;
  bool isMarker;
};

// A name taken for a marker ends the level before it, so E1M1 loses the
// SIDEDEFS that follows the name.
TEST(RequireLevel, EndsALevelOnlyAtANameOfMarkerForm) {
  // The names that do not count each miss the form in one way: lower case, a digit of 0 in ExMy, a
  // letter for a digit, or a wrong length. MAP00 ends a level although it stands for none itself.
  // The name with a NUL inside needs its length given, or the string would end at the NUL.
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
    // Where the name is no marker, the search from E1M1 passes over it and reaches the SIDEDEFS,
    // so the range check succeeds and the message is empty.
    EXPECT_EQ(FaultOf(wad, kWorld1Level1, kWorld1Level1),
              c.isMarker ? "NO LEVEL E1M1 IN WAD" : "")
        << c.name;
  }
}

// A marker counts by its name up to the first NUL, and only the markers of
// the 81 levels a switch can name stand for one: MAP00 or MAP82 is never a
// switch's level.
TEST(RequireLevelRange, KnowsALevelByItsMarkerNameUpToTheFirstNul) {
  const std::string episodes =
      WadBuilder()
          .AddLevel("E4M1", Sidedefs(1))
          .AddLevel("E9M9", Sidedefs(2))
          .AddLevel(std::string("E1M1\0XYZ", 8), Sidedefs(3))
          .AddLevel("E3M9", Sidedefs(4))
          .Build();
  const WadDirectory episodeDirectory = DirectoryOf(episodes);
  // The levels stand out of play order and each has its own count, so the size proves which marker
  // matched: level 27 is E3M9, level 28 is E4M1 and level 81 is E9M9.
  EXPECT_EQ(RequireLevelRange(episodeDirectory, 1, 1).at(0).lumpSize, 3 * 30);
  EXPECT_EQ(RequireLevelRange(episodeDirectory, 27, 27).at(0).lumpSize, 4 * 30);
  EXPECT_EQ(RequireLevelRange(episodeDirectory, 28, 28).at(0).lumpSize, 1 * 30);
  EXPECT_EQ(RequireLevelRange(episodeDirectory, 81, 81).at(0).lumpSize, 2 * 30);
  // Level 1 is found, so the message comes from level 2; neither number is missing merely because
  // the directory is out of order.
  EXPECT_EQ(FaultOf(episodes, 1, 2), "NO LEVEL E1M2 IN WAD");

  const std::string maps =
      WadBuilder()
          .AddLevel("MAP00", Sidedefs(1))
          .AddLevel("MAP28", Sidedefs(2))
          .AddLevel(std::string("MAP01\0Z", 7), Sidedefs(3))
          .AddLevel("MAP82", Sidedefs(4))
          .Build();
  EXPECT_EQ(RequireLevelRange(DirectoryOf(maps), 1, 1).at(0).lumpSize, 3 * 30);
  EXPECT_EQ(RequireLevelRange(DirectoryOf(maps), 28, 28).at(0).lumpSize,
            2 * 30);
  EXPECT_EQ(FaultOf(maps, 26, 27), "NO LEVEL MAP26 IN WAD");
  // MAP82 is in the WAD but does not serve for its neighbour 81, and the message names the level
  // asked for.
  EXPECT_EQ(FaultOf(maps, 81, 81), "NO LEVEL MAP81 IN WAD");
}

// Shared by the tests for levels that are absent and for those that are there but cannot be used.
// The number is the place in play order, and the message is compared whole.
struct MissingCase {
  const char* what;
  std::string wad;
  int levelNumber;
  std::string message;
};

TEST(RequireLevel, NamesAMissingLevelAsThePlayerKnowsIt) {
  WadBuilder oneEpisode;
  AddEpisodes(oneEpisode, 1);
  WadBuilder fourEpisodes;
  AddEpisodes(fourEpisodes, 4);
  // With no marker for the level, its name is worked out from its number. In an episode WAD 37
  // gives (37 - 1) / 9 = 4, the fifth world, and remainder 0, the first level: E5M1. One ExMy
  // marker anywhere is enough for that form, even after a MAP01, and a WAD with no markers gets it
  // as well.
  const MissingCase cases[] = {
      {"an episode WAD", oneEpisode.Build(), 10, "NO LEVEL E2M1 IN WAD"},
      {"a fifth episode", fourEpisodes.Build(), 37, "NO LEVEL E5M1 IN WAD"},
      {"a map WAD", MapWad(4), 5, "NO LEVEL MAP05 IN WAD"},
      {"a map WAD, level 27", MapWad(26), 27, "NO LEVEL MAP27 IN WAD"},
      {"a map past DOOM II's", MapWad(32), 33, "NO LEVEL MAP33 IN WAD"},
      {"a WAD of both kinds",
       WadBuilder().AddLevel("MAP01", {}).AddLevel("E1M1", {}).Build(), 2,
       "NO LEVEL E1M2 IN WAD"},
      {"a WAD without levels",
       WadBuilder("PWAD").AddLump("TEXTURE1", "").Build(), 1,
       "NO LEVEL E1M1 IN WAD"},
  };
  for (const MissingCase& c : cases) {
    EXPECT_EQ(FaultOf(c.wad, c.levelNumber, c.levelNumber), c.message)
        << c.what;
  }
}

// The lookup knows the form by TEXTMAP standing directly after the marker, so that lump must stay
// first here. The builder is returned so that more levels can be chained on.
WadBuilder& AddUdmfLevel(WadBuilder& builder, std::string_view marker) {
  return builder.AddLump(marker, "")
      .AddLump("TEXTMAP", "namespace = \"doom\";\n")
      .AddLump("ZNODES", "")
      .AddLump("ENDMAP", "");
}

// A level whose marker is there is never called missing by another name.
TEST(RequireLevel, SaysWhyALevelThatIsThereCannotBeRewritten) {
  WadBuilder udmfMap;
  AddUdmfLevel(udmfMap, "MAP01");
  WadBuilder udmfAfterBinary;
  // A binary level comes first, which shows that the form is judged for the level asked for and
  // not for the WAD.
  AddUdmfLevel(udmfAfterBinary.AddLevel("E2M2", Sidedefs(2)), "E2M3");
  // Level 23 would be E3M5 by its number, since 22 / 9 = 2 and the remainder is 4. In the third
  // case only MAP23 is there, so the message must name the marker found. In the fourth it is E3M5
  // that is found, and MAP24 ends its search before the SIDEDEFS.
  const MissingCase cases[] = {
      {"a UDMF map", udmfMap.Build(), 1, "LEVEL MAP01 IS IN UDMF FORMAT"},
      {"a UDMF episode level", udmfAfterBinary.Build(), 12,
       "LEVEL E2M3 IS IN UDMF FORMAT"},
      {"a map marker without SIDEDEFS among both kinds",
       WadBuilder()
           .AddLevel("E1M1", Sidedefs(1))
           .AddLump("MAP23", "")
           .AddLump("THINGS", "")
           .Build(),
       23, "NO LEVEL MAP23 IN WAD"},
      {"a marker whose SIDEDEFS stands after the next marker",
       WadBuilder()
           .AddLump("E3M5", "")
           .AddLump("THINGS", "")
           .AddLevel("MAP24", Sidedefs(1))
           .Build(),
       23, "NO LEVEL E3M5 IN WAD"},
  };
  for (const MissingCase& c : cases) {
    EXPECT_EQ(FaultOf(c.wad, c.levelNumber, c.levelNumber), c.message)
        << c.what;
  }
}

TEST(RequireLevelRange, StopsAtAUdmfLevelInTheRange) {
  WadBuilder builder;
  builder.AddLevel("MAP01", Sidedefs(1));
  AddUdmfLevel(builder, "MAP02").AddLevel("MAP03", Sidedefs(3));
  const std::string wad = builder.Build();
  EXPECT_EQ(FaultOf(wad, 1, 3), "LEVEL MAP02 IS IN UDMF FORMAT");
  // Level 3 alone passes: only levels inside the range are examined, so a UDMF level elsewhere in
  // the WAD does not matter.
  EXPECT_EQ(FaultOf(wad, 3, 3), "");
}

TEST(RequireLevelRange, GivesEveryLevelOfTheRangeInPlayOrder) {
  WadBuilder builder;
  const std::string wad = AddEpisodes(builder, 1).Build();
  const std::vector<LevelLump> levels =
      RequireLevelRange(DirectoryOf(wad), kWorld1Level1, 9);
  // The loop below indexes nine levels, so a shorter result has to end the test here.
  ASSERT_EQ(levels.size(), 9u);
  for (int level = 1; level <= 9; ++level) {
    const LevelLump& found = levels[static_cast<std::size_t>(level - 1)];
    EXPECT_EQ(found.levelNumber, level);
    ExpectLump(found, SidedefsOf(wad, EpisodeMarker(1, level)),
               EpisodeMarker(1, level));
  }
}

TEST(RequireLevelRange, HoldsNoLevelForARangeThatRunsBackwards) {
  WadBuilder builder;
  const std::string wad = AddEpisodes(builder, 1).Build();
  // The loop from 9 up to 1 never runs, so nothing is looked up and nothing thrown.
  EXPECT_TRUE(RequireLevelRange(DirectoryOf(wad), 9, 1).empty());
}

struct DamageCase {
  const char* what;
  // Relative to the file's length where marked.
  std::int64_t filepos;
  std::int64_t size;
  // When set, filepos is added to the file's length: -30 stands for the place 30 bytes before the
  // end.
  bool fromEnd;
  bool damaged;
};

TEST(RequireLevel, RefusesASidedefsLumpThatReachesPastTheEndOfTheFile) {
  // The end of a lump is exclusive, so -30 with 30 bytes just fits and -29 does not. An empty lump
  // may begin at the very end but not one byte beyond. The last two cases need sums wider than 32
  // bits: there 12 + 0xFFFFFFFF would wrap to 11 and 0xFFFFFFF0 + 30 to 14, and both would look as
  // if they fitted.
  const DamageCase cases[] = {
      {"ending at the last byte", -30, 30, true, false},
      {"ending one byte past it", -29, 30, true, true},
      {"empty, at the end", 0, 0, true, false},
      {"starting past the end", 1, 0, true, true},
      {"a size of 4 GiB", 12, 0xFFFFFFFF, false, true},
      {"a position near 4 GiB", 0xFFFFFFF0, 30, false, true},
  };
  // Bytes after the directory, so that a lump may end at the file's end
  // without lying over the directory.
  const std::string good =
      WadBuilder().AddLevel("E1M1", Sidedefs(3)).Build() + std::string(60, 'T');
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

struct OverlapCase {
  const char* what;
  std::int64_t filepos;
  std::int64_t size;
  bool damaged;
};

// The walk writes inside the lump: one over the header or the directory
// would rewrite them.
TEST(RequireLevel, RefusesASidedefsLumpOverTheHeaderOrTheDirectory) {
  const std::string good =
      WadBuilder().AddLevel("E1M1", Sidedefs(3)).Build() + std::string(60, 'T');
  // Kept in a signed 64-bit number so that the subtractions in the table are done in the type the
  // cases store, not in the unsigned type Field returns.
  const std::int64_t directory = Field(good, 8);
  const std::int64_t directoryEnd = directory + 16 * Field(good, 4);
  // The header takes bytes 0 to 11, so a lump at 11 shares one byte with it and a lump at 12 none.
  // In the same way, directory - 30 with 30 bytes ends just before the directory, and directory -
  // 29 covers its first byte. Empty lumps share no byte with anything and pass wherever they stand
  // inside the file.
  const OverlapCase cases[] = {
      {"from the file's first byte", 0, 30, true},
      {"from the header's last byte", 11, 30, true},
      {"right after the header", 12, 30, false},
      {"empty, in the header", 4, 0, false},
      {"ending where the directory starts", directory - 30, 30, false},
      {"ending in the directory", directory - 29, 30, true},
      {"inside the directory", directory + 16, 30, true},
      {"around the whole directory", directory - 1, 16 * 5 + 2, true},
      {"empty, in the directory", directory + 16, 0, false},
      {"right after the directory", directoryEnd, 30, false},
  };
  for (const OverlapCase& c : cases) {
    std::string wad = good;
    PatchEntry(wad, EntryNumberOfSidedefs(wad, "E1M1"),
               static_cast<std::uint32_t>(c.filepos),
               static_cast<std::uint32_t>(c.size));
    EXPECT_EQ(FaultOf(wad, kWorld1Level1, kWorld1Level1),
              c.damaged ? "WAD FILE IS DAMAGED" : "")
        << c.what;
  }
}

// Packed WADs keep one copy of identical lumps: levels may share one.
TEST(RequireLevelRange, TakesLevelsThatShareOneLump) {
  std::string wad = WadBuilder()
                        .AddLevel("E1M1", Sidedefs(3))
                        .AddLevel("E1M2", Sidedefs(4))
                        .Build();
  const BuiltLump shared = SidedefsOf(wad, "E1M1");
  // Points E1M2 at the 90 bytes of E1M1. Its own 120 bytes stay in the file with no entry leading
  // to them.
  PatchEntry(wad, EntryNumberOfSidedefs(wad, "E1M2"), shared.offset,
             shared.size);
  const std::vector<LevelLump> levels =
      RequireLevelRange(DirectoryOf(wad), 1, 2);
  ASSERT_EQ(levels.size(), 2u);
  ExpectLump(levels[0], shared, "E1M1");
  ExpectLump(levels[1], shared, "E1M2");
}

TEST(RequireLevelRange, ReportsTheFirstFailureInPlayOrder) {
  WadBuilder builder;
  builder.AddLevel("E1M1", Sidedefs(1)).AddLevel("E1M3", Sidedefs(3));
  std::string level2Missing = builder.Build();
  // E1M3 is damaged as well as E1M2 missing, so the check below tells which is reported: the range
  // stops at level 2 and never gets to level 3.
  PatchEntry(level2Missing, EntryNumberOfSidedefs(level2Missing, "E1M3"), 0,
             0xFFFFFFFF);
  EXPECT_EQ(FaultOf(level2Missing, 1, 3), "NO LEVEL E1M2 IN WAD");

  // The same builder is extended, so E1M2 now stands last in the directory while being second in
  // play order. The patch above changed only the built string, so E1M3 is whole again in the new
  // WAD.
  builder.AddLevel("E1M2", Sidedefs(2));
  std::string level2Damaged = builder.Build();
  PatchEntry(level2Damaged, EntryNumberOfSidedefs(level2Damaged, "E1M2"), 0,
             0xFFFFFFFF);
  // The range runs to 4, which is missing, yet the damage at level 2 is met first.
  EXPECT_EQ(FaultOf(level2Damaged, 1, 4), "WAD FILE IS DAMAGED");
  // A damaged level outside the range does no harm.
  EXPECT_EQ(FaultOf(level2Damaged, 1, 1), "");
}

TEST(RequireLevel, GivesExactPositionsBeyondSixteenMebibytes) {
  // An odd offset above 2^24, which a 32-bit float cannot hold.
  const std::string wad = WadBuilder()
                              .AddLump("PADDING", std::string(16777217, 'P'))
                              .AddLevel("E1M1", Sidedefs(3))
                              .AddLevel("E1M2", Sidedefs(5))
                              .Build();
  const std::vector<LevelLump> levels =
      RequireLevelRange(DirectoryOf(wad), 1, 2);
  ASSERT_EQ(levels.size(), 2u);
  // The header's 12 bytes, the padding, then the 10 and 14 bytes of the builder's lumps between
  // marker and SIDEDEFS: 16777253. Floats of that size lie 2 apart, so an odd number would come
  // out changed.
  EXPECT_EQ(levels[0].offset, 12 + 16777217 + 10 + 14);
  ExpectLump(levels[0], SidedefsOf(wad, "E1M1"), "E1M1");
  ExpectLump(levels[1], SidedefsOf(wad, "E1M2"), "E1M2");
}

// Episode(12) is E2M3 while Map(12) is MAP12: the number counts within its own kind. Neither
// helper checks it, which lets a test build levels that no name has.
constexpr NamedLevel Episode(int number) {
  return {LevelKind::kEpisode, number};
}
constexpr NamedLevel Map(int number) { return {LevelKind::kMap, number}; }

// The message a lookup by name gives, or "" when every level passes.
std::string NamedFaultOf(const std::string& wad,
                         const std::vector<NamedLevel>& levels) {
  try {
    // The scan and the lookup share the try, as in FaultOf, and a number outside its kind's range
    // still escapes as a plain Fault.
    RequireNamedLevels(DirectoryOf(wad), levels);
    return "";
  } catch (const UserFault& fault) {
    return fault.what();
  }
}

TEST(NameOf, NamesTheLevelAsTheWadDoes) {
  // The ends of both ranges are here, and the step from one world to the next: 9 is still E1M9 and
  // 10 is E2M1. Map(82) and Map(99) lie past the 81 levels that ExMy names reach.
  const std::pair<NamedLevel, const char*> cases[] = {
      {Episode(1), "E1M1"},  {Episode(9), "E1M9"},  {Episode(10), "E2M1"},
      {Episode(12), "E2M3"}, {Episode(81), "E9M9"}, {Map(1), "MAP01"},
      {Map(15), "MAP15"},    {Map(82), "MAP82"},    {Map(99), "MAP99"}};
  for (const auto& [level, name] : cases) EXPECT_EQ(NameOf(level), name);
}

// A level named is the level of that name, whatever else the WAD holds: in
// a WAD of both kinds MAP01 is not E1M1, and in a WAD of ExMy levels MAP15
// is not E2M6.
TEST(RequireNamedLevels, FindsEachLevelByItsExactName) {
  WadBuilder builder;
  builder.AddLevel("MAP01", Sidedefs(1))
      .AddLevel("E1M1", Sidedefs(2))
      .AddLevel("E2M6", Sidedefs(3))
      .AddLevel("MAP82", Sidedefs(4))
      .AddLevel("MAP99", Sidedefs(5));
  AddUdmfLevel(builder, "MAP02");
  const std::string wad = builder.Build();
  // The directory and the vector are temporaries that last until the end of this statement. That
  // is enough, because each LevelLump holds only numbers and nothing that points back at either.
  const std::vector<LevelLump> found = RequireNamedLevels(
      DirectoryOf(wad), std::vector<NamedLevel>{Episode(1), Episode(15), Map(1),
                                                Map(82), Map(99)});
  ASSERT_EQ(found.size(), 5u);
  // The number returned is the place within the kind, so E1M1 and MAP01 both give 1. Only position
  // and size tell those two apart.
  const std::pair<const char*, int> expected[] = {
      {"E1M1", 1}, {"E2M6", 15}, {"MAP01", 1}, {"MAP82", 82}, {"MAP99", 99}};
  for (std::size_t i = 0; i < found.size(); ++i) {
    ExpectLump(found[i], SidedefsOf(wad, expected[i].first), expected[i].first);
    EXPECT_EQ(found[i].levelNumber, expected[i].second);
  }
  // Level 15 by number would find E2M6 here; by exact name there is no falling back from one kind
  // to the other.
  EXPECT_EQ(NamedFaultOf(wad, {Map(15)}), "NO LEVEL MAP15 IN WAD");
  EXPECT_EQ(NamedFaultOf(wad, {Episode(2)}), "NO LEVEL E1M2 IN WAD");
  // MAP01 is good, so the message can only come from the second level asked for.
  EXPECT_EQ(NamedFaultOf(wad, {Map(1), Map(2)}),
            "LEVEL MAP02 IS IN UDMF FORMAT");
}

TEST(RequireNamedLevels, FaultsOnANumberNoNameHas) {
  const WadDirectory directory = DirectoryOf(MapWad(1));
  for (const NamedLevel level : {Episode(0), Episode(82), Map(0), Map(100)}) {
    // Only a plain Fault passes. Returning normally is a failure, and UserFault is caught ahead of
    // Fault because that would blame the WAD for a wrong number. The range check has to come
    // before the markers are looked up, as their arrays end at 81 and 99 and would throw an
    // exception of another type.
    try {
      RequireNamedLevels(directory, std::vector<NamedLevel>{level});
      ADD_FAILURE() << level.number << " was taken";
    } catch (const UserFault& fault) {
      ADD_FAILURE() << level.number << " gave " << fault.what();
    } catch (const Fault&) {
    }
  }
}

// Each name once, ExMy before MAPnn, each kind in play order, whatever the
// order of the directory; the last marker of a name decides its form.
TEST(ListLevels, GivesEveryLevelOnceInPlayOrder) {
  WadBuilder builder;
  builder.AddLevel("MAP99", Sidedefs(1))
      .AddLevel("E2M3", Sidedefs(2))
      .AddLevel("MAP00", Sidedefs(3))
      .AddLevel(std::string("E1M1\0XY", 7), Sidedefs(4))
      .AddLevel("E2M3", Sidedefs(5))
      .AddLevel("MAP03", Sidedefs(6))
      .AddLump("TEXTURE1", "");
  // The pairs run both ways: MAP03 is binary first and UDMF last, so it counts as UDMF, while E1M5
  // is UDMF first and binary last, so it counts among the levels that can be rewritten.
  AddUdmfLevel(builder, "MAP02");
  AddUdmfLevel(builder, "MAP03");
  AddUdmfLevel(builder, "E1M5").AddLevel("E1M5", Sidedefs(7));
  const LevelsInWad inWad = ListLevels(DirectoryOf(builder.Build()));
  // MAP99 is first in the directory and last here. E2M3 occurs twice but is listed once, and MAP00
  // not at all.
  EXPECT_EQ(inWad.levels, (std::vector<NamedLevel>{Episode(1), Episode(5),
                                                   Episode(12), Map(99)}));
  EXPECT_EQ(inWad.udmfLevels, (std::vector<NamedLevel>{Map(2), Map(3)}));
}

TEST(ListLevels, GivesNothingForAWadWithoutLevels) {
  const LevelsInWad inWad = ListLevels(
      DirectoryOf(WadBuilder("PWAD").AddLump("TEXTURE1", "").Build()));
  EXPECT_TRUE(inWad.levels.empty());
  EXPECT_TRUE(inWad.udmfLevels.empty());
}

// Each level once, by its last marker, in play order, with how its map is
// stored and the size of its SIDEDEFS.
TEST(DescribeLevels, TellsEachLevelsFormAndSidedefs) {
  WadBuilder builder;
  // E1M2 appears twice so that its size tells which one was described: 120 bytes for the last, 30
  // for the first.
  builder.AddLevel("MAP01", Sidedefs(3))
      .AddLevel("E1M2", Sidedefs(1))
      .AddLevel("E1M2", Sidedefs(4));
  AddUdmfLevel(builder, "MAP02");
  // Hexen's form: the map lumps and its scripts.
  builder.AddLevel("MAP03", Sidedefs(2)).AddLump("BEHAVIOR", "scripts");
  // A marker without a map of its own is described all the same.
  builder.AddLump("MAP04", "");
  const std::vector<LevelDescription> described =
      DescribeLevels(DirectoryOf(builder.Build()));
  ASSERT_EQ(described.size(), 5u);
  const struct {
    NamedLevel level;
    MapFormat format;
    std::optional<std::int64_t> sidedefsSize;
  } expected[] = {
      {Episode(2), MapFormat::kDoom, 4 * 30},
      {Map(1), MapFormat::kDoom, 3 * 30},
      {Map(2), MapFormat::kUdmf, std::nullopt},
      {Map(3), MapFormat::kHexen, 2 * 30},
      {Map(4), MapFormat::kDoom, std::nullopt},
  };
  for (std::size_t i = 0; i < described.size(); ++i) {
    EXPECT_EQ(described[i].level, expected[i].level) << i;
    EXPECT_EQ(described[i].format, expected[i].format) << i;
    EXPECT_EQ(described[i].sidedefsSize, expected[i].sidedefsSize) << i;
  }
  EXPECT_TRUE(DescribeLevels(DirectoryOf(WadBuilder().Build())).empty());
}

// The SECTORS entry of the last level of that name, where the builder puts
// it: eighth after the marker.
std::size_t EntryNumberOfSectors(const std::string& wad,
                                 const std::string& marker) {
  // SIDEDEFS is third after the marker and SECTORS eighth, hence 5 more.
  return EntryNumberOfSidedefs(wad, marker) + 5;
}

// The message RequireSectors gives for the two levels, or "" when it finds
// both.
std::string SectorsFaultOf(const std::string& wad) {
  const WadDirectory directory = DirectoryOf(wad);
  // The levels come first, since RequireSectors starts from their markers and compares with their
  // SIDEDEFS. This stands outside the try so that a fault in finding a SIDEDEFS cannot pass for
  // one about SECTORS.
  std::vector<LevelLump> levels = RequireLevelRange(directory, 1, 2);
  try {
    RequireSectors(directory, levels);
    return "";
  } catch (const UserFault& fault) {
    return fault.what();
  }
}

TEST(RequireSectors, FindsEachLevelsSectorsAfterItsSidedefs) {
  const std::string wad = WadBuilder()
                              .AddLevel("E1M1", Sidedefs(3))
                              .AddLevel("E1M2", Sidedefs(4))
                              .Build();
  const WadDirectory directory = DirectoryOf(wad);
  std::vector<LevelLump> levels = RequireLevelRange(directory, 1, 2);
  // Until RequireSectors fills in the second lump, a level is walked for its SIDEDEFS only.
  EXPECT_TRUE(WalkedLumpsOf(levels[0]).size() == 1) << "none asked for";
  RequireSectors(directory, levels);
  const std::vector<BuiltLump> built = testing::ReadDirectoryOf(wad);
  for (const LevelLump& level : levels) {
    const std::vector<WalkedLump> lumps = WalkedLumpsOf(level);
    ASSERT_EQ(lumps.size(), 2u);
    EXPECT_EQ(lumps[0].kind, MapLumpKind::kSidedefs);
    EXPECT_EQ(lumps[0].entry, level.sidedefs);
    EXPECT_EQ(lumps[0].offset, level.offset);
    EXPECT_EQ(lumps[1].kind, MapLumpKind::kSectors);
    EXPECT_EQ(lumps[1].entry, level.sidedefs + 5);
    // The expected offset is read from the file's own directory, five entries on from the
    // SIDEDEFS, so it does not rest on the lookup being right.
    EXPECT_EQ(lumps[1].offset, built[level.sidedefs + 5].offset);
    EXPECT_EQ(lumps[1].size, 26);
  }
}

// A map whose SECTORS stands before its SIDEDEFS is walked in the
// directory's order, so that a PWAD writes its lumps in theirs.
TEST(RequireSectors, OrdersTheLumpsAsTheDirectoryHoldsThem) {
  const std::string wad =
      WadBuilder()
          .AddLump("E1M1", "")
          .AddLump("SECTORS", std::string(52, '\0'))
          .AddLump("SIDEDEFS", testing::SidedefsLump(Sidedefs(2)))
          .Build();
  const WadDirectory directory = DirectoryOf(wad);
  std::vector<LevelLump> levels = RequireLevelRange(directory, 1, 1);
  RequireSectors(directory, levels);
  // SECTORS is entry 1 and SIDEDEFS entry 2, so the sectors are put in front. The order follows
  // the entries' indexes and not the kinds of lump.
  const std::vector<WalkedLump> lumps = WalkedLumpsOf(levels[0]);
  ASSERT_EQ(lumps.size(), 2u);
  EXPECT_EQ(lumps[0].kind, MapLumpKind::kSectors);
  EXPECT_EQ(lumps[1].kind, MapLumpKind::kSidedefs);
}

// A lump the walk of the floors writes must be the level's own, inside the
// file and clear of its header, its directory and every walked SIDEDEFS;
// levels may share one SECTORS lump, as packed WADs share them.
TEST(RequireSectors, RefusesASectorsLumpThatIsMissingOrOutOfPlace) {
  const std::string good = WadBuilder()
                               .AddLevel("E1M1", Sidedefs(3))
                               .AddLevel("E1M2", Sidedefs(4))
                               .Build();
  EXPECT_EQ(SectorsFaultOf(good), "");
  const BuiltLump sidedefs2 = SidedefsOf(good, "E1M2");
  const BuiltLump sectors1 =
      testing::ReadDirectoryOf(good)[EntryNumberOfSectors(good, "E1M1")];
  const std::uint32_t directory = Field(good, 8);
  struct Case {
    const char* what;
    std::uint32_t filepos;
    std::uint32_t size;
    const char* fault;
  };
  // Each case moves the SECTORS entry of E1M2 in a fresh copy. The boundary is again exclusive: a
  // lump over the last byte of a SIDEDEFS is refused, and one that ends where it begins passes.
  // That passing lump lies over other map lumps, which is allowed, as only the header, the
  // directory and the SIDEDEFS lumps of the levels are kept clear.
  const Case cases[] = {
      {"shared with the other level", sectors1.offset, 26, ""},
      {"past the end of the file", static_cast<std::uint32_t>(good.size()) - 10,
       26, "WAD FILE IS DAMAGED"},
      {"over the header", 0, 26, "WAD FILE IS DAMAGED"},
      {"over the directory", directory, 26, "WAD FILE IS DAMAGED"},
      {"over a byte of the other level's SIDEDEFS",
       sidedefs2.offset + sidedefs2.size - 1, 26, "WAD FILE IS DAMAGED"},
      {"ending where that SIDEDEFS begins", sidedefs2.offset - 26, 26, ""},
  };
  for (const Case& c : cases) {
    std::string wad = good;
    PatchEntry(wad, EntryNumberOfSectors(wad, "E1M2"), c.filepos, c.size);
    EXPECT_EQ(SectorsFaultOf(wad), c.fault) << c.what;
  }
  std::string unnamed = good;
  // Overwrites the name field, 8 bytes into the entry. The length of 8 takes in the literal's
  // closing NUL, so the field is filled exactly and nothing after it shifts. E1M2 is the last
  // level, so the search runs to the end of the directory.
  unnamed.replace(Field(good, 8) + 16 * EntryNumberOfSectors(good, "E1M2") + 8,
                  8, std::string("SECTORZ", 8));
  EXPECT_EQ(SectorsFaultOf(unnamed), "WAD FILE IS DAMAGED") << "none there";
}

TEST(RequireLevel, FaultsOnANumberOutsideThePlayOrder) {
  // Not a level the user could name: a fault of the program, not of the WAD.
  const WadDirectory directory = DirectoryOf(MapWad(1));
  // The two numbers just outside 1 to 81. As in the test by name, only a plain Fault is right:
  // returning a lump or throwing a UserFault both fail.
  for (int levelNumber : {0, 82}) {
    try {
      RequireLevel(directory, levelNumber);
      ADD_FAILURE() << levelNumber << " was taken";
    } catch (const UserFault& fault) {
      ADD_FAILURE() << levelNumber << " gave " << fault.what();
    } catch (const Fault&) {
    }
  }
}

}  // namespace
}  // namespace kv
