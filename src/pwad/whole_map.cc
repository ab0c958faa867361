// SPDX-License-Identifier: GPL-2.0-or-later
#include "pwad/whole_map.h"

#include <string>

#include "base/fault.h"
#include "pwad/lump_copy.h"
#include "pwad/map_lumps.h"

namespace kv {

// The engines find a map's lumps by their place after the marker; in place,
// the level is rewritten wherever its SIDEDEFS (and SECTORS) stands before
// the next marker, but a PWAD of its map lumps alone would hand the engine
// a map without it.
WholeMap RequireWholeMap(const WadDirectory& directory,
                         const LevelLump& level) {
  const std::span<const DirectoryEntry> lumps =
      MapLumps(directory, level.marker);
  RequireLumpsInsideWad(directory, lumps);
  for (const WalkedLump& walked : WalkedLumpsOf(level)) {
    if (walked.entry <= level.marker ||
        walked.entry - level.marker >= lumps.size()) {
      std::string message = "FOREIGN LUMP IN LEVEL ";
      message.append(directory.entries[level.marker].lumpName());
      throw UserFault(message);
    }
  }
  return {level.marker, lumps};
}

}  // namespace kv
