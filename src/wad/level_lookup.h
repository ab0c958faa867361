#ifndef KVELLAN6_WAD_LEVEL_LOOKUP_H_
#define KVELLAN6_WAD_LEVEL_LOOKUP_H_

#include <cstdint>
#include <string>
#include <vector>

#include "wad/wad_directory.h"

namespace kv {

// The SIDEDEFS lump of one chosen level, checked to lie inside the file.
struct LevelLump {
  // The level's place in play order, 27 - its level index: 1 for world 1
  // level 1, 27 for world 3 level 9.
  int levelNumber = 0;
  // The lump's 0-based offset in the file and its size in bytes.
  std::int64_t offset = 0;
  std::int64_t lumpSize = 0;
};

// The level as the player knows it: "MAP05" in a WAD that has MAPxx markers
// and no ExMy marker, "E1M5" in every other.
std::string LevelName(const WadDirectory& directory, int levelNumber);

// The SIDEDEFS lump of the level at levelIndex (26 for world 1 level 1, 0 for
// world 3 level 9): the first SIDEDEFS entry after the level's marker and
// before the next marker, the marker being the last one named ExMy, or failing
// that MAPnn. Throws UserFault("NO LEVEL E2M3 IN WAD") when the WAD lacks the
// level, UserFault("WAD FILE IS DAMAGED") when the lump reaches past the end
// of the file, and Fault for an index outside 0 to 26.
LevelLump FindLevel(const WadDirectory& directory, int levelIndex);

// Every level from startIndex down to endIndex, in play order, each found
// and checked before the next; the first failure is thrown, before anything
// is written. A range whose start comes after its end holds no level.
std::vector<LevelLump> FindChosenLevels(const WadDirectory& directory,
                                        int startIndex, int endIndex);

}  // namespace kv

#endif  // KVELLAN6_WAD_LEVEL_LOOKUP_H_
