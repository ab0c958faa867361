// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/route_choice.h"

#include "pwad/output_route.h"
#include "wad/in_place_route.h"

namespace kv {

RouteChoice ChooseRoute(const Options& options, FileSystem& files,
                        const std::string& wadPath) {
  if (!options.output) {
    return {
        FileAccess::kReadWrite,
        [](WadFile& wad, const WadDirectory&, std::span<const LevelLump>,
           const OriginLump&) { return std::make_unique<InPlaceRoute>(wad); },
        "the levels were rewritten"};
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
          written};
}

}  // namespace kv
