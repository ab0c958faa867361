// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_LEVELS_LEVEL_LOOKUP_H_
#define KVELLAN6_LEVELS_LEVEL_LOOKUP_H_

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "wad/wad_directory.h"

namespace kv {

// The levels a switch can name: nine worlds of nine levels, numbered by
// their place in play order, 9 (world - 1) + level.
inline constexpr int kLevelsPerWorld = 9;
inline constexpr int kLevelsInPlay = 81;
// A level named MAPnn reaches further: MAP01 to MAP99.
inline constexpr int kMapsInPlay = 99;

// The two ways a WAD names its levels: DOOM's ExMy and DOOM II's MAPnn.
enum class LevelKind { kEpisode, kMap };

// A level by its own name: E2M3 is {kEpisode, 12}, MAP15 is {kMap, 15}, the
// number being its place in play order. They order as a run takes them:
// the ExMy levels first, then the MAPnn ones, each kind in play order.
struct NamedLevel {
  LevelKind kind = LevelKind::kEpisode;
  int number = 0;
  auto operator<=>(const NamedLevel&) const = default;
};

// "E2M3", "MAP15". The number lies in 1 to 81 for an ExMy level and 1 to 99
// for a MAPnn one.
std::string NameOf(NamedLevel level);

// Which of a level's lumps a walk rewrites: the side definitions' wall
// textures, or the sectors' floors and ceilings.
enum class MapLumpKind { kSidedefs, kSectors };

// A lump of a level's map that a run walks: what it holds, where its entry
// stands among the directory's entries, and its 0-based offset and size in
// bytes in the file.
struct WalkedLump {
  MapLumpKind kind = MapLumpKind::kSidedefs;
  std::size_t entry = 0;
  std::int64_t offset = 0;
  std::int64_t size = 0;
};

// The SIDEDEFS lump of one chosen level, checked to lie inside the file.
struct LevelLump {
  // The level's place in play order: 1 for world 1 level 1, 81 for world 9
  // level 9.
  int levelNumber = 0;
  // The lump's 0-based offset in the file and its size in bytes.
  std::int64_t offset = 0;
  std::int64_t lumpSize = 0;
  // Where the level's marker and the SIDEDEFS entry stand among the
  // directory's entries.
  std::size_t marker = 0;
  std::size_t sidedefs = 0;
  // Its SECTORS lump, where the run walks the floors and ceilings too
  // (RequireSectors).
  std::optional<WalkedLump> sectors;
};

// The lumps of the level that a run walks, in the order the directory
// holds them: its SIDEDEFS, and its SECTORS where the run walks it too.
std::vector<WalkedLump> WalkedLumpsOf(const LevelLump& level);

// The level as the player knows it: "MAP05" in a WAD that has MAPxx markers
// and no ExMy marker, "E1M5" in every other.
std::string LevelName(const WadDirectory& directory, int levelNumber);

// The SIDEDEFS lump of the level at its place in play order (1 to 81): the
// first SIDEDEFS entry after the level's marker and before the next marker,
// the marker being the last one named ExMy, or failing that MAPnn. Throws
// UserFault("NO LEVEL E2M3 IN WAD") when the WAD lacks the level or its
// SIDEDEFS, naming the marker when there is one; UserFault("LEVEL MAP01 IS
// IN UDMF FORMAT") for a level in text form; UserFault("WAD FILE IS
// DAMAGED") when the lump reaches past the end of the file or into its
// header or directory; and Fault for a number outside 1 to 81.
LevelLump RequireLevel(const WadDirectory& directory, int levelNumber);

// Every level from first to last in play order, each found and checked
// before the next; the first failure is thrown, before anything is written.
// A range whose first comes after its last holds no level.
std::vector<LevelLump> RequireLevelRange(const WadDirectory& directory,
                                         int first, int last);

// The SIDEDEFS lump of each level, by its exact name, found and checked as
// RequireLevel does, in the order given; the first failure is thrown.
std::vector<LevelLump> RequireNamedLevels(const WadDirectory& directory,
                                          std::span<const NamedLevel> levels);

// Finds the SECTORS lump of each level, the first after its marker and
// before the next marker, for a run that walks them too. Throws
// UserFault("WAD FILE IS DAMAGED") where a level has none, or it reaches
// past the end of the file or into its header or directory, or shares a
// byte with the SIDEDEFS lump of any of the levels, so that no walk reads
// the other's fields as its own; before anything is written.
void RequireSectors(const WadDirectory& directory, std::span<LevelLump> levels);

// Every level the WAD holds, each once, in the order of NamedLevel: every
// name of a marker, E1M1 to E9M9 and MAP01 to MAP99. Those whose last
// marker begins a level in UDMF form stand apart: they have no SIDEDEFS to
// rewrite.
struct LevelsInWad {
  std::vector<NamedLevel> levels;
  std::vector<NamedLevel> udmfLevels;
};
LevelsInWad ListLevels(const WadDirectory& directory);

// How a level's map is stored: as DOOM stores it, as Hexen does (with the
// scripts of a BEHAVIOR lump), or as text (UDMF: TEXTMAP after the marker).
enum class MapFormat { kDoom, kHexen, kUdmf };

// One level of a WAD as its directory tells it.
struct LevelDescription {
  NamedLevel level;
  MapFormat format = MapFormat::kDoom;
  // The size in bytes of its SIDEDEFS lump, which a UDMF level lacks.
  std::optional<std::int64_t> sidedefsSize;
};

// Every level the WAD holds, each once, by its last marker, in the order of
// NamedLevel. Only reads the directory: a lump is not checked to lie inside
// the file.
std::vector<LevelDescription> DescribeLevels(const WadDirectory& directory);

}  // namespace kv

#endif  // KVELLAN6_LEVELS_LEVEL_LOOKUP_H_
