// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_ROUTES_ROUTE_PLAN_H_
#define KVELLAN6_ROUTES_ROUTE_PLAN_H_

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "levels/level_lookup.h"
#include "routes/level_route.h"
#include "routes/output_route.h"
#include "routes/summary_words.h"
#include "wad/file_system.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {

// Where a run sends the chosen levels' bytes.
enum class RouteKind {
  kInPlace,   // back into the WAD (InPlaceRoute)
  kIntoPwad,  // with -o, into a PWAD of their own (OutputRoute)
  kDryRun,    // with --dry-run, nowhere (DryRunRoute)
};

// The files a run names, as typed, that its route writes or must not
// write over.
struct RoutePaths {
  std::string wad;
  // The PWAD of -o.
  std::optional<std::string> output;
  // The game of --iwad, whose textures the run reads.
  std::optional<std::string> iwad;
};

// The route of a run, chosen once, before the WAD is opened: what it asks
// of the WAD, how the summary words what it did, and the route itself, made
// once every chosen level is found and checked.
class RoutePlan {
 public:
  // A dry run sends the bytes nowhere, with -o or without; a run with -o
  // into its PWAD; any other back into the WAD.
  RoutePlan(bool dryRun, RoutePaths paths);

  RouteKind kind() const { return kind_; }

  // How the WAD is opened, and so how it is locked (WadFile::Open): read
  // and write, held alone, for a route that writes it; read, held shared,
  // for one that only reads it.
  FileAccess wadAccess() const;

  SummaryWords words() const;

  // Makes the route, which makes its own checks first, before anything is
  // written; a dry run with -o makes every check of the PWAD it does not
  // write. A route that writes a new file begins it with the origin lump.
  std::unique_ptr<LevelRoute> Open(FileSystem& files, WadFile& wad,
                                   const WadDirectory& directory,
                                   std::span<const LevelLump> levels,
                                   const OriginLump& origin) const;

 private:
  OutputPaths OutputPathsOf() const;

  RouteKind kind_;
  RoutePaths paths_;
};

}  // namespace kv

#endif  // KVELLAN6_ROUTES_ROUTE_PLAN_H_
