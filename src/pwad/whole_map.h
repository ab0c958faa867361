// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PWAD_WHOLE_MAP_H_
#define KVELLAN6_PWAD_WHOLE_MAP_H_

#include <span>

#include "wad/level_lookup.h"
#include "wad/wad_directory.h"

namespace kv {

// A chosen level's map as a PWAD takes it: the lumps from its marker up to
// its SIDEDEFS, the SIDEDEFS entry, and the lumps after it (MapLumps).
struct WholeMap {
  std::span<const DirectoryEntry> beforeSidedefs;
  const DirectoryEntry* sidedefs = nullptr;
  std::span<const DirectoryEntry> afterSidedefs;
};

// The map of a level that RequireLevel found. Throws UserFault("FOREIGN LUMP IN
// LEVEL E1M1"), naming the marker as the WAD has it, when a lump of no map
// stands between the marker and the SIDEDEFS the level was found by, and
// UserFault("WAD FILE IS DAMAGED") when one of its lumps reaches past the
// end of the file. Only looks at the directory.
WholeMap RequireWholeMap(const WadDirectory& directory, const LevelLump& level);

}  // namespace kv

#endif  // KVELLAN6_PWAD_WHOLE_MAP_H_
