// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_ROUTES_DRY_RUN_ROUTE_H_
#define KVELLAN6_ROUTES_DRY_RUN_ROUTE_H_

#include "routes/level_route.h"
#include "routes/summary_words.h"
#include "wad/file_system.h"

namespace kv {

// Sends the walked bytes nowhere, so that a run changes no file. The walk
// still writes its substitutes into its stretches, where they are counted
// as in any run. Each level is read from the WAD as it is, as with
// -o: in place, a level that shares side definitions with an earlier one
// would read what that one wrote.
// Mended (dry-run): a dry run opens the WAD only for reading and writes
// nothing, so that a run can be tried first; with -o it still makes every
// check of the output, so that it fails where the run would. The original
// could only rewrite the WAD.
class DryRunRoute final : public LevelRoute {
 public:
  // It only reads the WAD, held shared.
  static constexpr FileAccess kWadAccess = FileAccess::kRead;
  // "dry run: 32 levels, ... would change"; it writes nothing.
  static SummaryWords Words() {
    return {"dry run: ", "", "would change", "", false, ""};
  }

  void BeginMap(const LevelLump&) override {}
  void BeginLump(const WalkedLump&) override {}
  void TakeWalked(const WalkedStretch&) override {}
  void FinishMap(const LevelLump&) override {}
  void Finish() override {}
};

}  // namespace kv

#endif  // KVELLAN6_ROUTES_DRY_RUN_ROUTE_H_
