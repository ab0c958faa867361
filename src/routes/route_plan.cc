// SPDX-License-Identifier: GPL-2.0-or-later
#include "routes/route_plan.h"

#include <utility>

#include "base/fault.h"
#include "routes/dry_run_route.h"
#include "routes/in_place_route.h"

namespace kv {
namespace {

// Settles once, from the dry-run flag and the presence of an output path, which kind of route a
// run takes. Each later question, from how the WAD is opened to which route object is made, is
// answered by a switch on that kind. A dry run wins over an output path, yet the path is kept, so
// that Open can still check it.
RouteKind KindOf(bool dryRun, const RoutePaths& paths) {
  if (dryRun) return RouteKind::kDryRun;
  return paths.output ? RouteKind::kIntoPwad : RouteKind::kInPlace;
}

}  // namespace

// KindOf reads paths before the move empties it, because the class declares kind_ ahead of paths_
// and members are initialised in that order.
RoutePlan::RoutePlan(bool dryRun, RoutePaths paths)
    : kind_(KindOf(dryRun, paths)), paths_(std::move(paths)) {}

FileAccess RoutePlan::wadAccess() const {
  switch (kind_) {
    case RouteKind::kInPlace:
      return InPlaceRoute::kWadAccess;
    case RouteKind::kIntoPwad:
      return OutputRoute::kWadAccess;
    case RouteKind::kDryRun:
      return DryRunRoute::kWadAccess;
  }
  throw Fault("no such route");
}

SummaryWords RoutePlan::words() const {
  switch (kind_) {
    case RouteKind::kInPlace:
      return InPlaceRoute::Words();
    case RouteKind::kIntoPwad:
      return OutputRoute::Words(*paths_.output);
    case RouteKind::kDryRun:
      return DryRunRoute::Words();
  }
  throw Fault("no such route");
}

std::unique_ptr<LevelRoute> RoutePlan::Open(FileSystem& files, WadFile& wad,
                                            const WadDirectory& directory,
                                            std::span<const LevelLump> levels,
                                            const OriginLump& origin) const {
  switch (kind_) {
    case RouteKind::kInPlace:
      return std::make_unique<InPlaceRoute>(wad);
    case RouteKind::kIntoPwad:
      return std::make_unique<OutputRoute>(files, wad, directory, levels,
                                           OutputPathsOf(), origin);
    case RouteKind::kDryRun:
      if (paths_.output) {
        OutputRoute::RequireWouldOpen(files, directory, levels, OutputPathsOf(),
                                      origin);
      }
      return std::make_unique<DryRunRoute>();
  }
  throw Fault("no such route");
}

OutputPaths RoutePlan::OutputPathsOf() const {
  // Needs an output path: kIntoPwad implies one, and the dry run tests for it first.
  return {paths_.wad, *paths_.output, paths_.iwad};
}

}  // namespace kv
