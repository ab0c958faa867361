// SPDX-License-Identifier: GPL-2.0-or-later
#include "routes/output_route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/fault.h"
#include "support/memory_file_system.h"
#include "support/wad_builder.h"
#include "support/walked_bytes.h"

namespace kv {
namespace {

using testing::BuiltLump;
using testing::ReadDirectoryOf;
using testing::Sidedef;
using testing::WadBuilder;

constexpr char kWad[] = "GAME.WAD";
constexpr char kOutput[] = "random.wad";
constexpr char kEarlierOutput[] = "the PWAD of an earlier run";

const std::vector<Sidedef> kSides = {{.upper = "STARTAN3"}, {.lower = "DOOR1"}};

// Two levels, the first with glBSP's lumps after its map lumps, among lumps
// of no map.
std::string GameWad() {
  return WadBuilder()
      .AddLump("PLAYPAL", std::string(768, '\1'))
      .AddLevel("E1M1", kSides)
      .AddLump("GL_E1M1", "gl marker")
      .AddLump("GL_VERT", "gl vertexes")
      .AddLump("ENDOOM", std::string(40, '\2'))
      .AddLevel("E1M2", kSides)
      .Build();
}

const OriginLump kOrigin{"ORIGIN", "made by a test\n"};

class OutputRouteTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(GameWad()); }

  void Use(const std::string& bytes) {
    wadBytes = bytes;
    files.Add(kWad, bytes);
    files.SetReadOnly(kWad);
    files.Add(kOutput, kEarlierOutput);
    wad.emplace(WadFile::Open(files, kWad, FileAccess::kRead, kWad));
    directory = ScanDirectory(*wad);
    levels = RequireLevelRange(directory, 1, 2);
  }

  std::unique_ptr<LevelRoute> Open(const OutputPaths& paths = {
                                       kWad, kOutput, {}}) {
    return std::make_unique<OutputRoute>(files, *wad, directory, levels, paths,
                                         kOrigin);
  }

  // Each level walked as the run walks it, a name written into the first
  // record's first name (a SIDEDEFS record's upper texture, a SECTORS
  // record's floor), each lump handed back in two stretches; the second
  // holds only its first byte in memory, as where the walk went on past
  // bytes it never read.
  void WalkEveryLevel(LevelRoute& route) {
    for (const LevelLump& level : levels) {
      route.BeginMap(level);
      for (const WalkedLump& lump : WalkedLumpsOf(level)) {
        route.BeginLump(lump);
        const auto offset = static_cast<std::uint64_t>(lump.offset);
        const auto size = static_cast<std::uint64_t>(lump.size);
        // A SECTORS record is 26 bytes long: the test's is handed back in
        // one stretch.
        const std::uint64_t split = std::min<std::uint64_t>(30, size);
        testing::WalkedBytes first(wadBytes, offset, split);
        first.Write(4, WrittenName(lump.kind, level.levelNumber));
        route.TakeWalked(first.Stretch());
        if (split == size) continue;
        const testing::WalkedBytes second(wadBytes, offset + split,
                                          size - split);
        route.TakeWalked(second.Stretch(1));
      }
      route.FinishMap(level);
    }
  }

  static std::string WrittenName(MapLumpKind kind, int levelNumber) {
    return (kind == MapLumpKind::kSectors ? "FLOORS0" : "WALKED0") +
           std::to_string(levelNumber);
  }

  MemoryFileSystem files;
  std::string wadBytes;
  std::optional<WadFile> wad;
  WadDirectory directory;
  std::vector<LevelLump> levels;
};

TEST_F(OutputRouteTest, EveryMapGoesIntoThePwadWithItsWalkedSidedefs) {
  const std::unique_ptr<LevelRoute> route = Open();
  WalkEveryLevel(*route);
  EXPECT_EQ(files.Contents(kOutput), kEarlierOutput) << "put in place early";
  route->Finish();

  const std::string out = files.Contents(kOutput);
  const std::vector<BuiltLump> wadLumps = ReadDirectoryOf(wadBytes);
  const std::vector<BuiltLump> outLumps = ReadDirectoryOf(out);
  // The origin lump first, then E1M1's eleven lumps and its two GL lumps,
  // then E1M2's eleven.
  ASSERT_FALSE(outLumps.empty());
  EXPECT_EQ(outLumps[0].name, kOrigin.name);
  EXPECT_EQ(out.substr(outLumps[0].offset, outLumps[0].size), kOrigin.text);
  std::vector<BuiltLump> expected(wadLumps.begin() + 1, wadLumps.begin() + 14);
  expected.insert(expected.end(), wadLumps.begin() + 15, wadLumps.end());
  ASSERT_EQ(outLumps.size(), 1 + expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("lump " + std::to_string(i) + " " + expected[i].name);
    const BuiltLump& written = outLumps[1 + i];
    EXPECT_EQ(written.name, expected[i].name);
    std::string data = wadBytes.substr(expected[i].offset, expected[i].size);
    if (expected[i].name == "SIDEDEFS") {
      data.replace(4, 8, WrittenName(MapLumpKind::kSidedefs, i < 13 ? 1 : 2));
    }
    EXPECT_EQ(out.substr(written.offset, written.size), data);
  }
  EXPECT_TRUE(files.Contents(kWad) == wadBytes) << "the WAD changed";
  EXPECT_EQ(files.Paths(), (std::vector<std::string>{kWad, kOutput}));
}

// A run that walks the sectors too writes each map's SECTORS as the walk
// leaves it, in its place after the lumps before it, and every other lump
// as the WAD holds it.
TEST_F(OutputRouteTest, EveryMapGoesIntoThePwadWithItsWalkedSectorsToo) {
  RequireSectors(directory, levels);
  const std::unique_ptr<LevelRoute> route = Open();
  WalkEveryLevel(*route);
  route->Finish();

  const std::string out = files.Contents(kOutput);
  const std::vector<BuiltLump> wadLumps = ReadDirectoryOf(wadBytes);
  const std::vector<BuiltLump> outLumps = ReadDirectoryOf(out);
  std::vector<BuiltLump> expected(wadLumps.begin() + 1, wadLumps.begin() + 14);
  expected.insert(expected.end(), wadLumps.begin() + 15, wadLumps.end());
  ASSERT_EQ(outLumps.size(), 1 + expected.size());
  int walked = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("lump " + std::to_string(i) + " " + expected[i].name);
    const BuiltLump& written = outLumps[1 + i];
    EXPECT_EQ(written.name, expected[i].name);
    std::string data = wadBytes.substr(expected[i].offset, expected[i].size);
    for (const MapLumpKind kind :
         {MapLumpKind::kSidedefs, MapLumpKind::kSectors}) {
      if (expected[i].name ==
          (kind == MapLumpKind::kSectors ? "SECTORS" : "SIDEDEFS")) {
        data.replace(4, 8, WrittenName(kind, i < 13 ? 1 : 2));
        ++walked;
      }
    }
    EXPECT_EQ(out.substr(written.offset, written.size), data);
  }
  EXPECT_EQ(walked, 4);
  EXPECT_TRUE(files.Contents(kWad) == wadBytes) << "the WAD changed";
}

// A lump handed back out of the directory's order, or of another map, is
// the caller's fault, and nothing of it is written.
TEST_F(OutputRouteTest, ALumpOutOfTurnIsRefused) {
  RequireSectors(directory, levels);
  const std::unique_ptr<LevelRoute> route = Open();
  route->BeginMap(levels[0]);
  const std::vector<WalkedLump> lumps = WalkedLumpsOf(levels[0]);
  ASSERT_EQ(lumps.size(), 2u);
  route->BeginLump(lumps[1]);
  EXPECT_THROW(route->BeginLump(lumps[0]), Fault);
  EXPECT_THROW(route->BeginLump(WalkedLumpsOf(levels[1])[0]), Fault);
}

// Each check comes before the PWAD is begun: a refused run starts no
// output file at all.
TEST_F(OutputRouteTest, ARefusedOutputIsNeverBegun) {
  const std::string foreign = WadBuilder()
                                  .AddLump("E1M1", "")
                                  .AddLump("THINGS", "")
                                  .AddLump("PLAYPAL", "")
                                  .AddLump("SIDEDEFS", "")
                                  .AddLevel("E1M2", kSides)
                                  .Build();
  struct Case {
    std::optional<std::string> wad;
    OutputPaths paths;
    std::string refusal;
  };
  for (const Case& c : {
           Case{foreign, {kWad, kOutput, {}}, "FOREIGN LUMP IN LEVEL E1M1"},
           Case{{}, {kWad, kWad, {}}, "OUTPUT FILE IS THE WAD ITSELF"},
           Case{{}, {kWad, kOutput, kOutput}, "OUTPUT FILE IS THE IWAD"},
       }) {
    SCOPED_TRACE(c.refusal);
    Use(c.wad.value_or(GameWad()));
    const int before = files.outputCalls();
    try {
      Open(c.paths);
      ADD_FAILURE() << "not refused";
    } catch (const UserFault& fault) {
      EXPECT_EQ(std::string(fault.what()), c.refusal);
    }
    EXPECT_EQ(files.outputCalls(), before);
    EXPECT_EQ(files.Contents(kOutput), kEarlierOutput);
  }
}

// The PWAD's size is known from the directory: one that would pass the
// 2 GiB the engines read is refused before its file is begun, not once 2
// GiB of it are written. E1M1's THINGS claims bytes of a WAD far larger
// than the one in memory, as a sparse file's can, and none is read.
TEST_F(OutputRouteTest, APwadPastTwoGibibytesIsRefusedBeforeItIsBegun) {
  const std::unique_ptr<LevelRoute> route = Open();
  WalkEveryLevel(*route);
  route->Finish();
  const std::int64_t whole =
      static_cast<std::int64_t>(files.Contents(kOutput).size());
  const std::int64_t largest = std::numeric_limits<std::int32_t>::max();
  for (const std::int64_t grown : {largest - whole, largest - whole + 1}) {
    SCOPED_TRACE(grown);
    Use(GameWad());
    directory.wadLength = std::int64_t{1} << 40;
    const auto things =
        std::find_if(directory.entries.begin(), directory.entries.end(),
                     [](const DirectoryEntry& entry) {
                       return entry.lumpName() == "THINGS";
                     });
    ASSERT_NE(things, directory.entries.end());
    things->size += grown;
    const int before = files.outputCalls();
    if (grown == largest - whole) {
      EXPECT_NO_THROW(Open());
      EXPECT_GT(files.outputCalls(), before);
      continue;
    }
    try {
      Open();
      ADD_FAILURE() << "not refused";
    } catch (const UserFault& fault) {
      EXPECT_EQ(std::string(fault.what()), "OUTPUT FILE IS TOO LARGE");
    }
    EXPECT_EQ(files.outputCalls(), before);
    EXPECT_EQ(files.Paths(), (std::vector<std::string>{kWad, kOutput}));
  }
}

TEST_F(OutputRouteTest, DestroyedBeforeFinishItLeavesTheOutputAsItWas) {
  WalkEveryLevel(*Open());
  EXPECT_EQ(files.Contents(kOutput), kEarlierOutput);
  EXPECT_EQ(files.Paths(), (std::vector<std::string>{kWad, kOutput}));
}

}  // namespace
}  // namespace kv
