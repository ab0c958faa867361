// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_ROUTES_OUTPUT_ROUTE_H_
#define KVELLAN6_ROUTES_OUTPUT_ROUTE_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "levels/level_lookup.h"
#include "pwad/pwad_writer.h"
#include "pwad/whole_map.h"
#include "routes/level_route.h"
#include "routes/summary_words.h"
#include "wad/file_system.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"
#include "wad/walked_stretch.h"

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
// origin lump, in the order they are walked: each map's lumps as the WAD
// holds them (MapLumps), its walked lumps (SIDEDEFS, and SECTORS with
// --flats) as the walk leaves them, and nothing else. The WAD is only read,
// so a level that shares side definitions or sectors with another is
// walked from the WAD's own bytes.
class OutputRoute final : public LevelRoute {
 public:
  // It only reads the WAD, held shared.
  static constexpr FileAccess kWadAccess = FileAccess::kRead;
  // "32 levels rewritten, ... changed, written to random.wad"; nothing
  // stands written at OUT before the last level is done.
  static SummaryWords Words(const std::string& outputPath);

  // Every check comes before the PWAD is begun, so that a run refused
  // leaves no output behind: each map must stand whole (RequireWholeMap),
  // the output may be neither the WAD (RequireOutputIsNotTheWad) nor the
  // game, nor name an IWAD that stands there (RequireOutputIsNotAnIwad),
  // and the PWAD that the directory says the maps make must fit
  // (RequirePwadFits). The PWAD takes the output's place at Finish; a route
  // destroyed before it leaves the path as it was. Throws as those checks
  // and PwadWriter do.
  OutputRoute(FileSystem& files, WadFile& wad, const WadDirectory& directory,
              std::span<const LevelLump> levels, const OutputPaths& paths,
              const OriginLump& origin);

  // Makes every check that the route makes when it opens, in the same
  // order, and throws as it does, but begins no PWAD: for a run that writes
  // nothing.
  static void RequireWouldOpen(FileSystem& files, const WadDirectory& directory,
                               std::span<const LevelLump> levels,
                               const OutputPaths& paths,
                               const OriginLump& origin);

  void BeginMap(const LevelLump& level) override;
  void BeginLump(const WalkedLump& lump) override;
  void TakeWalked(const WalkedStretch& stretch) override;
  void FinishMap(const LevelLump& level) override;
  void Finish() override;

  // Each level's map, by its marker's place in the directory, found once:
  // finding them is the check that they stand whole.
  using Maps = std::vector<std::pair<std::size_t, WholeMap>>;

 private:
  const WholeMap& MapOf(const LevelLump& level) const;
  void CopyLumps(std::span<const DirectoryEntry> lumps);

  WadFile& wad_;
  const WadDirectory& directory_;
  const Maps maps_;
  PwadWriter pwad_;
  // The map being written, and the place among its lumps of the first not
  // yet written.
  const WholeMap* map_ = nullptr;
  std::size_t nextLump_ = 0;
};

}  // namespace kv

#endif  // KVELLAN6_ROUTES_OUTPUT_ROUTE_H_
