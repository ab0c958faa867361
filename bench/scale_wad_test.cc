// SPDX-License-Identifier: GPL-2.0-or-later
#include "scale_wad.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/wad_builder.h"
#include "textures/texture_list.h"

namespace kv::bench {
namespace {

using kv::testing::BuiltLump;
using kv::testing::ReadDirectoryOf;

// Builds the scale and probe WADs in memory as strings and reads them back through their
// directory, so the tests judge the finished bytes rather than the generator's state. The helpers
// pull fixed-width names out of the raw lumps, and the tests compare them with the tool's own
// texture list. Between them the tests cover repeatability, lump layout, the shares of empty and
// known names, the texture definitions, the refused shapes and the probe's last level.
std::string ScaleWad(const ScaleWadShape& shape) {
  std::ostringstream out;
  WriteScaleWad(shape, out);
  return out.str();
}

std::string ProbeWad() {
  std::ostringstream out;
  WriteProbeWad(out);
  return out.str();
}

// A name fills eight bytes, padded with NULs when shorter. One of full length, such as ROCKRED1,
// has no NUL: find then gives npos and substr keeps all eight.
std::string NameAt(const std::string& wad, std::size_t at) {
  std::string name = wad.substr(at, 8);
  return name.substr(0, name.find('\0'));
}

// The texture fields of every SIDEDEFS lump, three to a record.
std::vector<std::string> TextureFields(const std::string& wad) {
  std::vector<std::string> fields;
  for (const BuiltLump& lump : ReadDirectoryOf(wad)) {
    if (lump.name != "SIDEDEFS") continue;
    for (std::size_t record = lump.offset; record < lump.offset + lump.size;
         record += 30) {
      // Two 16-bit offsets take bytes 0 to 3, then upper, lower and middle take eight bytes each;
      // the sector number fills bytes 28 and 29.
      for (std::size_t field : {4, 12, 20}) {
        fields.push_back(NameAt(wad, record + field));
      }
    }
  }
  return fields;
}

std::set<std::string> TableNames() {
  std::set<std::string> names(textureList.begin(), textureList.end());
  // The list's end marker is no texture, and the generator leaves it out too.
  names.erase("-1");
  return names;
}

TEST(ScaleWadTest, SameShapeWritesTheSameFile) {
  const ScaleWadShape shape{.levels = 3, .records = 500};
  // Each call makes its own random sources, which start again from the fixed seed.
  EXPECT_EQ(ScaleWad(shape), ScaleWad(shape));
}

TEST(ScaleWadTest, LevelsRunFromE1M1WithTheChosenNumberOfRecords) {
  const std::string wad = ScaleWad({.levels = 36, .records = 1000});
  const std::vector<BuiltLump> lumps = ReadDirectoryOf(wad);
  // TEXTURE1, the levels, then the flats between their two markers.
  ASSERT_EQ(lumps.size(), 1 + 36 * 11u + 12 + 2);
  EXPECT_EQ(lumps.front().name, "TEXTURE1");
  EXPECT_EQ(wad.substr(0, 4), "IWAD");
  std::vector<std::string> markers;
  // A level is its marker and ten map lumps, so markers stand 11 entries apart, from entry 1 after
  // TEXTURE1.
  for (std::size_t i = 1; i < 1 + 36 * 11u; i += 11) {
    markers.push_back(lumps[i].name);
    EXPECT_EQ(lumps[i + 3].name, "SIDEDEFS");
    EXPECT_EQ(lumps[i + 3].size, 30 * 1000u);
    EXPECT_EQ(lumps[i + 8].name, "SECTORS");
    // One sector for every eight side definitions: 1000 / 8 = 125, at 26 bytes each.
    EXPECT_EQ(lumps[i + 8].size, 26 * 125u);
  }
  EXPECT_EQ(markers.front(), "E1M1");
  // Nine maps make an episode, so index 9, the tenth level, opens the second.
  EXPECT_EQ(markers[9], "E2M1");
  EXPECT_EQ(markers.back(), "E4M9");
  const BuiltLump& last = lumps.back();
  // The directory, 16 bytes a lump, comes straight after the last lump's data and ends the file.
  EXPECT_EQ(wad.size(), last.offset + last.size + 16 * lumps.size());
}

// Empty fields steer the walk, and names from the table are what it
// rewrites: both must come as often as in freedoom1.wad.
TEST(ScaleWadTest, FieldsAreEmptyAndKnownAsOftenAsInFreedoom) {
  const std::vector<std::string> fields =
      TextureFields(ScaleWad({.levels = 36, .records = 1000}));
  const std::set<std::string> table = TableNames();
  double empty = 0;
  double known = 0;
  for (const std::string& field : fields) {
    if (field == "-") {
      ++empty;
    } else if (table.count(field) != 0) {
      ++known;
    }
  }
  EXPECT_NEAR(empty / fields.size(), 0.757, 0.01);
  // The share is of the filled fields only, since the generator chooses between table and other
  // names after the empty pattern is drawn.
  EXPECT_NEAR(known / (fields.size() - empty), 0.85, 0.01);
}

TEST(ScaleWadTest, TextureOneDefinesEveryNameUsed) {
  const std::string wad = ScaleWad({.levels = 2, .records = 2000});
  const BuiltLump texture1 = ReadDirectoryOf(wad).front();
  std::set<std::string> defined;
  // The low two bytes of the 32-bit count are enough while the list holds fewer than 65,536 names.
  const std::size_t count = static_cast<unsigned char>(wad[texture1.offset]) |
                            static_cast<unsigned char>(wad[texture1.offset + 1])
                                << 8;
  // The entries follow the count and one 4-byte offset per texture; each is 22 bytes and begins
  // with its name.
  const std::size_t firstEntry = texture1.offset + 4 + 4 * count;
  for (std::size_t i = 0; i < count; ++i) {
    defined.insert(NameAt(wad, firstEntry + 22 * i));
  }
  for (const std::string& field : TextureFields(wad)) {
    if (field != "-") {
      EXPECT_EQ(defined.count(field), 1u) << field;
    }
  }
  // The table's names must be defined even if no side definition drew them.
  for (const std::string& name : TableNames()) {
    EXPECT_EQ(defined.count(name), 1u) << name;
  }
}

TEST(ScaleWadTest, RefusesShapesOutsideTheLimits) {
  // The last shape keeps the default 36 levels: 36 * 2,000,000 * 30 bytes is 2.16 billion, past
  // the limit of just under 2 GiB.
  for (const ScaleWadShape shape :
       {ScaleWadShape{.levels = 0}, ScaleWadShape{.levels = 37},
        ScaleWadShape{.levels = 1, .records = -1},
        ScaleWadShape{.records = 2000000}}) {
    std::ostringstream out;
    EXPECT_THROW(WriteScaleWad(shape, out), std::invalid_argument)
        << shape.levels << " levels of " << shape.records;
  }
}

TEST(ScaleWadTest, ProbeHoldsTableNamesOnlyInE4M9) {
  const std::string wad = ProbeWad();
  const std::set<std::string> table = TableNames();
  std::string levelName;
  std::set<std::string> levelsWithKnownNames;
  for (const BuiltLump& lump : ReadDirectoryOf(wad)) {
    // The marker comes before its level's lumps, so levelName tells whose SIDEDEFS is being read.
    if (lump.name.size() == 4 && lump.name[0] == 'E') levelName = lump.name;
    if (lump.name != "SIDEDEFS") continue;
    for (std::size_t at = lump.offset + 4; at < lump.offset + lump.size;
         at += 8) {
      if (table.count(NameAt(wad, at)) != 0) {
        levelsWithKnownNames.insert(levelName);
      }
    }
  }
  EXPECT_EQ(levelsWithKnownNames, std::set<std::string>{"E4M9"});
  EXPECT_EQ(levelName, "E4M9");
}

}  // namespace
}  // namespace kv::bench
