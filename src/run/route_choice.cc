// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/route_choice.h"

#include "cli/command_line.h"
#include "routes/dry_run_route.h"
#include "routes/in_place_route.h"
#include "routes/output_route.h"
#include "screen/main_screen.h"

namespace kv {
namespace {

std::unique_ptr<LevelRoute> MakeDryRunRoute(WadFile&, const WadDirectory&,
                                            std::span<const LevelLump>,
                                            const OriginLump&) {
  return std::make_unique<DryRunRoute>();
}

// Mended (dry-run): a dry run opens the WAD only for reading and writes
// nothing, so that a run can be tried first; with -o it still makes every
// check of the output, so that it fails where the run would. The original
// could only rewrite the WAD.
RouteChoice ChooseDryRun(const Options& options, FileSystem& files,
                         const std::string& wadPath) {
  // The report is written all the same: the screen may not say nothing is.
  const std::string shown(options.report ? kDryRunWithReportText : kDryRunText);
  if (!options.output) {
    return {FileAccess::kRead, MakeDryRunRoute, DryRunWords(), shown, ""};
  }
  const OutputPaths paths{wadPath, *options.output, options.iwad};
  return {FileAccess::kRead,
          [&files, paths](WadFile& wad, const WadDirectory& directory,
                          std::span<const LevelLump> levels,
                          const OriginLump& origin) {
            CheckOutputRoute(files, directory, levels, paths, origin);
            return MakeDryRunRoute(wad, directory, levels, origin);
          },
          DryRunWords(), shown, ""};
}

}  // namespace

RouteChoice ChooseRoute(const Options& options, FileSystem& files,
                        const std::string& wadPath) {
  if (options.dryRun) return ChooseDryRun(options, files, wadPath);
  if (!options.output) {
    return {
        FileAccess::kReadWrite,
        [](WadFile& wad, const WadDirectory&, std::span<const LevelLump>,
           const OriginLump&) { return std::make_unique<InPlaceRoute>(wad); },
        InPlaceWords(), std::nullopt, "the levels were rewritten"};
  }
  // Mended (output-pwad): written out, the WAD is only read: a read-only
  // one works, and no run can change it. The original could only rewrite
  // it in place.
  const OutputPaths paths{wadPath, *options.output, options.iwad};
  std::string written = *options.output;
  written.append(" was written");
  return {FileAccess::kRead,
          [&files, paths](WadFile& wad, const WadDirectory& directory,
                          std::span<const LevelLump> levels,
                          const OriginLump& origin) {
            return OpenOutputRoute(files, wad, directory, levels, paths,
                                   origin);
          },
          OutputWords(*options.output), ShownPath(*options.output), written};
}

}  // namespace kv
