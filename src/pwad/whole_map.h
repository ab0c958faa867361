// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PWAD_WHOLE_MAP_H_
#define KVELLAN6_PWAD_WHOLE_MAP_H_

#include <cstddef>
#include <span>

#include "levels/level_lookup.h"
#include "wad/wad_directory.h"

namespace kv {

// A chosen level's map as a PWAD takes it: its lumps from its marker on
// (MapLumps), the first being the marker, at its place in the directory,
// among which stand the lumps the run walks.
struct WholeMap {
  std::size_t marker = 0;
  std::span<const DirectoryEntry> lumps;
};

// The map of a level that RequireLevel found, with the lumps the run walks
// (WalkedLumpsOf). Throws UserFault("FOREIGN LUMP IN LEVEL E1M1"), naming
// the marker as the WAD has it, when a lump of no map stands between the
// marker and a walked lump, and UserFault("WAD FILE IS DAMAGED") when one
// of its lumps reaches past the end of the file. Only looks at the
// directory.
WholeMap RequireWholeMap(const WadDirectory& directory, const LevelLump& level);

}  // namespace kv

#endif  // KVELLAN6_PWAD_WHOLE_MAP_H_
