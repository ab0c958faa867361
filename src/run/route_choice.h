// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_ROUTE_CHOICE_H_
#define KVELLAN6_RUN_ROUTE_CHOICE_H_

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "cli/options.h"
#include "routes/level_route.h"
#include "routes/output_route.h"
#include "run/run_summary.h"
#include "wad/file_system.h"
#include "wad/level_lookup.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {

// Where a run sends the chosen levels' bytes, chosen once from the options:
// back into the WAD, with -o into a PWAD of their own, or with --dry-run
// nowhere.
struct RouteChoice {
  // How the WAD is opened, and so how it is locked (WadFile::Open): read
  // and write, held alone, for a route that writes it; read, held shared,
  // for one that only reads it.
  FileAccess wadAccess;
  // Makes the route once every chosen level is found and checked; it makes
  // its own checks first, before anything is written. A route that writes a
  // new file begins it with the origin lump.
  std::function<std::unique_ptr<LevelRoute>(WadFile&, const WadDirectory&,
                                            std::span<const LevelLump>,
                                            const OriginLump&)>
      open;
  // How the summary says what became of the changes.
  SummaryWords summaryWords;
  // Where the screen's row of the output says the changes go: OUT, or what
  // a dry run writes; none in place, as the original showed nothing.
  std::optional<std::string> shownOutput;
  // What standard error says the route wrote once it finished, should the
  // screen fail after it and the status say 1 ("the levels were
  // rewritten", "random.wad was written"), so that nobody runs the job
  // again or trusts an OUT from before it; empty for a route that writes
  // nothing.
  std::string writtenReport;
};

// wadPath is the WAD's path as opened.
RouteChoice ChooseRoute(const Options& options, FileSystem& files,
                        const std::string& wadPath);

}  // namespace kv

#endif  // KVELLAN6_RUN_ROUTE_CHOICE_H_
