// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_ROUTES_OUTPUT_ROUTE_H_
#define KVELLAN6_ROUTES_OUTPUT_ROUTE_H_

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "routes/level_route.h"
#include "wad/file_system.h"
#include "wad/level_lookup.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {

// The files an output run names, as typed.
struct OutputPaths {
  std::string wad;
  std::string output;
  // The game given with --iwad, whose textures the run reads.
  std::optional<std::string> iwad;
};

// A lump of text that goes before the first map, saying where the PWAD
// came from; the engines pass over a lump they do not know.
struct OriginLump {
  std::string name;
  std::string text;
};

// Writes the chosen levels' maps into a new PWAD at paths.output, after the
// origin lump, in the order they are walked: each map's lumps as the WAD holds
// them (MapLumps), its SIDEDEFS lump as the walk leaves it, and nothing else.
// The WAD is only read, so a level that shares side definitions with another is
// walked from the WAD's own bytes.
//
// Every check comes before the PWAD is begun, so that a run refused leaves
// no output behind: each map must stand whole (FindWholeMap), the output
// may be neither the WAD (RequireOutputIsNotWad) nor the game, nor name an
// IWAD that stands there (RequireOutputIsNoIwad), and the PWAD that the
// directory says the maps make must fit (RequirePwadFits). The PWAD
// takes the output's place at Finish; a route destroyed before it leaves
// the path as it was. Throws as those checks and PwadWriter do.
std::unique_ptr<LevelRoute> OpenOutputRoute(FileSystem& files, WadFile& wad,
                                            const WadDirectory& directory,
                                            std::span<const LevelLump> levels,
                                            const OutputPaths& paths,
                                            const OriginLump& origin);

// Makes every check that OpenOutputRoute makes, in the same order, and
// throws as it does, but begins no PWAD: for a run that writes nothing.
void CheckOutputRoute(FileSystem& files, const WadDirectory& directory,
                      std::span<const LevelLump> levels,
                      const OutputPaths& paths, const OriginLump& origin);

}  // namespace kv

#endif  // KVELLAN6_ROUTES_OUTPUT_ROUTE_H_
