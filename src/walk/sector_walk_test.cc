// SPDX-License-Identifier: GPL-2.0-or-later
#include "walk/sector_walk.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::Sector;
using testing::SectorBytes;
using testing::SectorsLump;
using testing::TextureField;

// The flats the lookup gives a substitute: its first letter turned to Z.
// F_SKY1 is no name of it, as the sky is no flat a run draws.
const std::vector<std::string> kFlats = {
    TextureField("FLOOR4_8"), TextureField("CEIL5_2"), TextureField("NUKAGE1"),
    TextureField("FLAT14")};

std::string Substitute(std::string_view name) {
  std::string substitute = TextureField(name);
  substitute[0] = 'Z';
  return substitute;
}

std::string BytesOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class SectorWalkTest : public ::testing::Test {
 protected:
  SectorWalkTest() : lookup(kFlats) {
    for (const std::string& name : kFlats) {
      substitutes.push_back(Substitute(name));
      lookup.Give(name, substitutes.back().data());
    }
  }

  // The lump as the walk left it, from its stretches, which follow each
  // other through the whole lump and say which fields they wrote, each over
  // its old bytes; the WAD is only read.
  std::string Walk(const std::string& lump) {
    const std::string before(50, '\xee');
    const std::string file = before + lump + std::string(50, '\xdd');
    files.Add("W.WAD", file);
    files.SetReadOnly("W.WAD");
    WadFile wad = WadFile::Open(files, "W.WAD", FileAccess::kRead, "W.WAD");
    RecordWindow sectors(wad, SectorWalk::kBytesPerField);
    sectors.Start(before.size(), lump.size());
    SectorWalk walk(sectors, lookup, listener);
    std::string handedOn;
    std::string inPlace = lump;
    while (const std::optional<WalkedStretch> stretch = walk.WalkOn()) {
      EXPECT_EQ(stretch->offset, before.size() + handedOn.size());
      EXPECT_EQ(stretch->walked.size(), stretch->size) << "every byte read";
      const std::string walked = BytesOf(stretch->walked);
      for (const WrittenField& field : stretch->written) {
        const std::size_t at = handedOn.size() + field.at;
        EXPECT_EQ(std::string(field.old.begin(), field.old.end()),
                  lump.substr(at, 8));
        inPlace.replace(at, 8, walked.substr(field.at, 8));
      }
      handedOn += walked;
    }
    wad.Close();
    EXPECT_TRUE(handedOn == inPlace) << "the fields written are not all";
    EXPECT_TRUE(files.Contents("W.WAD") == file) << "the WAD changed";
    lookedUp = walk.lookedUp();
    return handedOn;
  }

  // Hears of every record.
  class Records : public StepListener {
   public:
    std::uint64_t StepAt(std::uint64_t offset) override {
      offsets.push_back(offset);
      return offset + 1;
    }
    std::vector<std::uint64_t> offsets;
  } listener;
  NameLookup lookup;
  std::vector<std::string> substitutes;
  MemoryFileSystem files;
  std::uint64_t lookedUp = 0;
};

TEST_F(SectorWalkTest, EveryFloorAndCeilingOfAWholeRecordIsLookedUp) {
  const std::string lump =
      SectorsLump({{.floor = "FLOOR4_8", .ceiling = "F_SKY1"},
                   {.floor = "FLAT14", .ceiling = "CEIL5_2", .light = 255},
                   {.floor = "GATE1", .ceiling = "FLOOR4_8"}}) +
      "part of a record";
  const std::string walked = Walk(lump);
  EXPECT_TRUE(
      walked ==
      SectorsLump({{.floor = Substitute("FLOOR4_8"), .ceiling = "F_SKY1"},
                   {.floor = Substitute("FLAT14"),
                    .ceiling = Substitute("CEIL5_2"),
                    .light = 255},
                   {.floor = "GATE1", .ceiling = Substitute("FLOOR4_8")}}) +
          "part of a record");
  EXPECT_EQ(lookedUp, 6u);
  EXPECT_EQ(listener.offsets, (std::vector<std::uint64_t>{0, 26, 52}));
}

// The floor of a sector that hurts keeps its name and is not looked up; its
// ceiling changes as any other. Boom's generalized specials keep DOOM's in
// their low five bits, and add bits of damage; MBF21 one of death.
TEST_F(SectorWalkTest, TheFloorOfASectorThatHurtsStays) {
  struct Case {
    std::uint16_t special;
    bool hurts;
  };
  const Case cases[] = {
      {0, false},     {1, false},     {4, true},          {5, true},
      {7, true},      {8, false},     {9, false},         {11, true},
      {16, true},     {17, false},    {0x20, true},       {0x40, true},
      {0x60, true},   {0x80, false},  {0x80 | 5, true},   {0x100, false},
      {0x201, false}, {0x1000, true}, {12 | 0x80, false},
  };
  for (const Case& c : cases) {
    const std::string lump = SectorBytes(
        {.floor = "NUKAGE1", .ceiling = "CEIL5_2", .special = c.special});
    const std::string walked = Walk(lump);
    EXPECT_EQ(walked.substr(4, 8),
              c.hurts ? TextureField("NUKAGE1") : Substitute("NUKAGE1"))
        << "special " << c.special;
    EXPECT_EQ(walked.substr(12, 8), Substitute("CEIL5_2"))
        << "special " << c.special;
    EXPECT_EQ(lookedUp, c.hurts ? 1u : 2u) << "special " << c.special;
  }
}

// Across windows, record by record, the walk stays in step with the
// records, and writes only the names of their flat fields.
TEST_F(SectorWalkTest, ALumpOfManyWindowsIsWalkedWhole) {
  std::mt19937 generator(3);
  const std::vector<std::string> choices = {"FLOOR4_8", "CEIL5_2", "F_SKY1",
                                            "FLAT14", "NUKAGE1"};
  std::vector<Sector> sectors;
  std::vector<Sector> expected;
  while (sectors.size() * 26 < 2 * RecordWindow::kWindowSize + 1000) {
    Sector sector{
        .floorHeight = static_cast<std::int16_t>(generator()),
        .floor = choices[generator() % choices.size()],
        .ceiling = choices[generator() % choices.size()],
        .special = static_cast<std::uint16_t>(generator() % 3 == 0 ? 7 : 0)};
    sectors.push_back(sector);
    const auto substituted = [](const std::string& name) {
      return name == "F_SKY1" ? name : Substitute(name);
    };
    if (sector.special == 0) sector.floor = substituted(sector.floor);
    sector.ceiling = substituted(sector.ceiling);
    expected.push_back(sector);
  }
  EXPECT_TRUE(Walk(SectorsLump(sectors)) == SectorsLump(expected));
  EXPECT_EQ(listener.offsets.size(), sectors.size());
}

TEST_F(SectorWalkTest, ALumpWithoutAWholeRecordIsHandedBackAsItIs) {
  for (const std::string& lump :
       {std::string(), std::string("FLOOR4_8 short")}) {
    EXPECT_EQ(Walk(lump), lump);
    EXPECT_EQ(lookedUp, 0u);
  }
}

}  // namespace
}  // namespace kv
