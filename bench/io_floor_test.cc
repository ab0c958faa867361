// SPDX-License-Identifier: GPL-2.0-or-later
#include "io_floor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "scale_wad.h"
#include "support/scratch_directory.h"
#include "support/wad_builder.h"

namespace kv::bench {
namespace {

using kv::testing::Sidedef;
using kv::testing::WadBuilder;

// A WAD of the given bytes in a scratch directory of its own, gone with it.
class TemporaryWad {
 public:
  // directory_ is declared before path_ and so exists when path_ is built from it. The unnamed
  // stream closes at the end of its statement, so the bytes are in the file before a test opens
  // it.
  explicit TemporaryWad(const std::string& bytes)
      : path_((directory_ / "io_floor.wad").string()) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }

  const std::string& path() const { return path_; }
  // Reads the file afresh at each call, so a comparison sees what the last move left on disk.
  std::string Bytes() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

 private:
  kv::testing::ScratchDirectory directory_{"io_floor_test"};
  std::string path_;
};

std::string ScaleWad(const ScaleWadShape& shape) {
  std::ostringstream out;
  WriteScaleWad(shape, out);
  return out.str();
}

// Levels 28 to 36 are E4M1 to E4M9, so nine lumps of 100 records, 30 bytes each, make 27000 bytes.
// A lump of 3000 bytes fits in one window, so both readings must report the same work.
TEST(IoFloorTest, MovesEachChosenLumpOnceAndKeepsEveryByte) {
  const std::string bytes = ScaleWad({.levels = 36, .records = 100});
  const TemporaryWad wad(bytes);
  for (const FloorReading reading :
       {FloorReading::kWhole, FloorReading::kWindowed}) {
    const FloorWork work = MoveChosenLumps(wad.path(), 28, 36, reading);
    EXPECT_EQ(work.lumps, 9);
    EXPECT_EQ(work.bytes, 9 * 100 * 30);
    EXPECT_EQ(wad.Bytes(), bytes);
  }
  // A run of the flats walks each level's SECTORS too: 12 sectors.
  const FloorWork flats =
      MoveChosenLumps(wad.path(), 28, 36, FloorReading::kWhole,
                      FloorLumps::kSidedefsAndSectors);
  // Two lumps for each of nine levels; 3000 bytes of SIDEDEFS and 312 of SECTORS a level make
  // 29808.
  EXPECT_EQ(flats.lumps, 18);
  EXPECT_EQ(flats.bytes, 9 * (100 * 30 + 12 * 26));
  EXPECT_EQ(wad.Bytes(), bytes);
}

// A lump of more than one window, whose last window is short.
TEST(IoFloorTest, MovesALumpOfManyWindowsWhole) {
  const std::string bytes = ScaleWad({.levels = 2, .records = 20000});
  // 600000 bytes against 524288: the three reads expected below depend on the lump being longer
  // than two windows.
  ASSERT_GT(20000 * 30, 2 * kFloorWindow);
  const TemporaryWad wad(bytes);
  const FloorWork whole = MoveChosenLumps(wad.path(), 1, 2);
  const FloorWork windowed =
      MoveChosenLumps(wad.path(), 1, 2, FloorReading::kWindowed);
  // The whole reading takes one read a lump, the windowed one three: two full windows and a last
  // one of 75712 bytes.
  EXPECT_EQ(whole.reads, 2);
  EXPECT_EQ(windowed.reads, 2 * 3);
  EXPECT_EQ(whole.bytes, 2 * 20000 * 30);
  EXPECT_EQ(windowed.bytes, whole.bytes);
  EXPECT_EQ(wad.Bytes(), bytes);
}

// Levels of different sizes show that each level's own lump is the one moved.
TEST(IoFloorTest, FindsMapLevelsByTheirMarkers) {
  const std::string bytes = WadBuilder("PWAD")
                                .AddLevel("MAP01", std::vector<Sidedef>(3))
                                .AddLevel("MAP02", std::vector<Sidedef>(5))
                                .AddLevel("MAP03", std::vector<Sidedef>(7))
                                .Build();
  const TemporaryWad wad(bytes);
  // Only MAP02 has five records, so 150 bytes can come from no other single level here. The range
  // 1 to 3 then adds up 3, 5 and 7.
  EXPECT_EQ(MoveChosenLumps(wad.path(), 2, 2).bytes, 5 * 30);
  EXPECT_EQ(MoveChosenLumps(wad.path(), 1, 3).bytes, 15 * 30);
}

// With 27 levels the WAD ends at E3M9, so the search for level 28 finds neither E4M1 nor MAP28,
// after the first 27 have been moved. The second call fails earlier, when the file is opened.
TEST(IoFloorTest, FailsOnALevelTheWadLacks) {
  const TemporaryWad wad(ScaleWad({.levels = 27, .records = 10}));
  EXPECT_THROW(MoveChosenLumps(wad.path(), 1, 28), std::runtime_error);
  EXPECT_THROW(MoveChosenLumps(wad.path() + ".missing", 1, 1),
               std::runtime_error);
}

}  // namespace
}  // namespace kv::bench
