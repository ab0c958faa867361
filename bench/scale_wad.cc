// SPDX-License-Identifier: GPL-2.0-or-later
#include "scale_wad.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/wad_builder.h"
#include "textures/texture_list.h"

namespace kv::bench {
namespace {

using kv::testing::LittleEndian32;
using kv::testing::Sector;
using kv::testing::SectorBytes;
using kv::testing::Sidedef;
using kv::testing::SidedefBytes;
using kv::testing::SidedefsLump;
using kv::testing::TextureField;

// Which of a side definition's upper, lower and middle fields are empty
// ("-"), and how many records in 10,000 have that pattern. Measured over the
// 124,369 side definitions of freedoom1.wad 0.12.1: the upper field is empty
// in 83.8% of them, the lower in 81.8%, the middle in 61.6%, so 75.7% of all
// texture fields are empty. The joint pattern matters as much as the share,
// because the walk steps by it.
struct EmptyPattern {
  bool upper;
  bool lower;
  bool middle;
  int perTenThousand;
};
constexpr std::array<EmptyPattern, 8> kEmptyPatterns{{
    {false, false, false, 19},
    {false, false, true, 598},
    {false, true, false, 15},
    {false, true, true, 984},
    {true, false, false, 19},
    {true, false, true, 1185},
    {true, true, false, 3790},
    {true, true, true, 3390},
}};
static_assert(
    [] {
      int sum = 0;
      for (const EmptyPattern& pattern : kEmptyPatterns) {
        sum += pattern.perTenThousand;
      }
      return sum;
    }() == 10000,
    "the patterns share out every record");

// In freedoom1.wad 85.2% of the names in side definitions are in the tool's
// table; the rest are these and their like, Freedoom's commonest others.
constexpr int kTableNamesPerCent = 85;
constexpr std::array<std::string_view, 12> kOtherNames{
    "ROCKRED1", "ASHWALL2", "WOODMET1", "MARBGRAY", "COMPWERD", "NUKEDGE1",
    "STARTAN2", "NUKE24",   "METAL2",   "STEPTOP",  "BRICK10",  "MIDBARS3"};

std::vector<std::string_view> TableNames() {
  std::vector<std::string_view> names;
  for (std::string_view name : textureList) {
    if (name != "-1") names.push_back(name);  // the end marker is no name
  }
  return names;
}

// Draws with a fixed seed, and maps the draws to ranges by plain modulo, so
// that the files are the same with every standard library.
class ScaleRandom {
 public:
  std::uint32_t Below(std::uint32_t bound) { return engine_() % bound; }

 private:
  std::mt19937 engine_{1993};
};

class SidedefMaker {
 public:
  Sidedef Next(int index) {
    const EmptyPattern& pattern = DrawPattern();
    Sidedef sidedef;
    sidedef.xOffset = static_cast<std::int16_t>(random_.Below(256));
    sidedef.yOffset = static_cast<std::int16_t>(random_.Below(256));
    sidedef.upper = pattern.upper ? "-" : DrawName();
    sidedef.lower = pattern.lower ? "-" : DrawName();
    sidedef.middle = pattern.middle ? "-" : DrawName();
    sidedef.sector = static_cast<std::uint16_t>(index / 4);
    return sidedef;
  }

 private:
  const EmptyPattern& DrawPattern() {
    int left = static_cast<int>(random_.Below(10000));
    for (const EmptyPattern& pattern : kEmptyPatterns) {
      if (left < pattern.perTenThousand) return pattern;
      left -= pattern.perTenThousand;
    }
    return kEmptyPatterns.back();
  }

  std::string DrawName() {
    if (random_.Below(100) < kTableNamesPerCent) {
      return std::string(tableNames_[random_.Below(tableNames_.size())]);
    }
    return std::string(kOtherNames[random_.Below(kOtherNames.size())]);
  }

  ScaleRandom random_;
  const std::vector<std::string_view> tableNames_ = TableNames();
};

// The flats of the scale WAD, each a picture of one colour: floors and
// ceilings of four groups, and what a run of the flats leaves as it is, the
// sky, the slime and a pad.
constexpr std::array<std::string_view, 12> kFlats = {
    "FLOOR4_8", "FLOOR5_1", "FLAT1",  "FLAT14", "CEIL5_1", "CEIL5_2",
    "TLITE6_1", "TLITE6_4", "GRASS1", "F_SKY1", "NUKAGE1", "GATE1"};

// A sector for every eight side definitions, as in Freedoom's maps (8.6 in
// freedoom1.wad's, 10 in freedoom2.wad's).
constexpr int kSidedefsPerSector = 8;

// Sectors drawn from a random source of their own, so that the side
// definitions are those of a WAD without them: floors and ceilings of the
// first nine flats, but one floor in ten slime and one in fifty a pad, one
// ceiling in ten the sky, and one sector in twenty hurting.
class SectorMaker {
 public:
  Sector Next() {
    Sector sector;
    const std::uint32_t floor = random_.Below(50);
    sector.floor = floor == 0 ? "GATE1" : floor < 6 ? "NUKAGE1" : Plain();
    sector.ceiling = random_.Below(10) == 0 ? "F_SKY1" : Plain();
    sector.special = random_.Below(20) == 0 ? 7 : 0;
    return sector;
  }

 private:
  std::string Plain() { return std::string(kFlats[random_.Below(9)]); }

  ScaleRandom random_;
};

std::string LittleEndian16(std::uint16_t value) {
  return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
}

// The TEXTURE1 layout: a count, an offset per texture, then per texture its
// name, flags, width, height, column directory and patch count (none here:
// the tool reads only the names).
std::string TextureLump(const std::vector<std::string_view>& names) {
  constexpr std::uint32_t kTextureSize = 22;
  const auto count = static_cast<std::uint32_t>(names.size());
  std::string data = LittleEndian32(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    data += LittleEndian32(4 + 4 * count + i * kTextureSize);
  }
  for (std::string_view name : names) {
    data += TextureField(name) + LittleEndian32(0) + LittleEndian16(64) +
            LittleEndian16(128) + LittleEndian32(0) + LittleEndian16(0);
  }
  return data;
}

// Writes lumps as they come and the directory after them, so that only one
// lump is ever held in memory; the header, which points to the directory, is
// written last.
class WadWriter {
 public:
  explicit WadWriter(std::ostream& out) : out_(out) {
    out_.write("IWAD\0\0\0\0\0\0\0\0", 12);
  }

  void AddLump(std::string_view name, std::string_view data) {
    directory_ += LittleEndian32(static_cast<std::uint32_t>(offset_)) +
                  LittleEndian32(static_cast<std::uint32_t>(data.size())) +
                  TextureField(name);
    out_.write(data.data(), static_cast<std::streamsize>(data.size()));
    offset_ += data.size();
    ++lumpCount_;
  }

  void AddLevel(std::string_view marker, std::string_view sidedefs,
                std::string_view sectors) {
    kv::testing::ForEachLevelLump(
        marker, sidedefs, sectors,
        [this](std::string_view name, std::string_view data) {
          AddLump(name, data);
        });
  }
  void AddLevel(std::string_view marker, std::string_view sidedefs) {
    kv::testing::ForEachLevelLump(
        marker, sidedefs, [this](std::string_view name, std::string_view data) {
          AddLump(name, data);
        });
  }

  void Finish() {
    out_.write(directory_.data(),
               static_cast<std::streamsize>(directory_.size()));
    out_.seekp(4);
    const std::string header =
        LittleEndian32(lumpCount_) +
        LittleEndian32(static_cast<std::uint32_t>(offset_));
    out_.write(header.data(), static_cast<std::streamsize>(header.size()));
    out_.seekp(0, std::ios::end);
  }

 private:
  std::ostream& out_;
  std::string directory_;
  std::uint64_t offset_ = 12;
  std::uint32_t lumpCount_ = 0;
};

std::string Marker(int levelNumber) {
  return "E" + std::to_string((levelNumber - 1) / 9 + 1) + "M" +
         std::to_string((levelNumber - 1) % 9 + 1);
}

void CheckShape(const ScaleWadShape& shape) {
  if (shape.levels < 1 || shape.levels > kMostLevels) {
    throw std::invalid_argument("levels must be 1 to 36");
  }
  // Lump positions are signed 32-bit numbers in most WAD readers; a mebibyte
  // is left for the lumps beside the side definitions.
  constexpr std::uint64_t kMostSidedefBytes =
      std::numeric_limits<std::int32_t>::max() - (1 << 20);
  if (shape.records < 0 ||
      std::uint64_t(shape.levels) * shape.records * 30 > kMostSidedefBytes) {
    throw std::invalid_argument(
        "records must be 0 or more, and the WAD under 2 GiB");
  }
}

}  // namespace

void WriteScaleWad(const ScaleWadShape& shape, std::ostream& out) {
  CheckShape(shape);
  WadWriter wad(out);
  std::vector<std::string_view> defined = TableNames();
  defined.insert(defined.end(), kOtherNames.begin(), kOtherNames.end());
  wad.AddLump("TEXTURE1", TextureLump(defined));
  SidedefMaker maker;
  SectorMaker sectorMaker;
  std::string sidedefs;
  std::string sectors;
  for (int level = 1; level <= shape.levels; ++level) {
    sidedefs.clear();
    for (int i = 0; i < shape.records; ++i) {
      sidedefs += SidedefBytes(maker.Next(i));
    }
    sectors.clear();
    for (int i = 0; i < std::max(1, shape.records / kSidedefsPerSector); ++i) {
      sectors += SectorBytes(sectorMaker.Next());
    }
    wad.AddLevel(Marker(level), sidedefs, sectors);
  }
  wad.AddLump("F_START", "");
  char colour = 1;
  for (const std::string_view flat : kFlats) {
    wad.AddLump(flat, std::string(4096, colour++));
  }
  wad.AddLump("F_END", "");
  wad.Finish();
}

void WriteProbeWad(std::ostream& out) {
  WadWriter wad(out);
  Sidedef other;
  other.middle = "ROCKRED1";
  Sidedef known;
  known.upper = "STARTAN3";
  known.lower = "BROWN1";
  Sidedef knownToo;
  knownToo.upper = "COMPTALL";
  knownToo.lower = "SW1COMP";
  // Names from four groups of 27 to 68 names, so that the chance of every
  // one drawing itself, which would leave the file as it was, is nil.
  const std::string lastLevel = SidedefsLump({known, Sidedef{}, knownToo, {}});
  const std::string otherLevel = SidedefsLump({other});
  for (int level = 1; level <= kMostLevels; ++level) {
    wad.AddLevel(Marker(level), level == kMostLevels ? lastLevel : otherLevel);
  }
  wad.Finish();
}

}  // namespace kv::bench
