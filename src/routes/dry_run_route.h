// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_ROUTES_DRY_RUN_ROUTE_H_
#define KVELLAN6_ROUTES_DRY_RUN_ROUTE_H_

#include "routes/level_route.h"

namespace kv {

// Sends the walked bytes nowhere, so that a run changes no file. The walk
// still writes its substitutes into its stretches, where they are counted
// as in any run. Each level is read from the WAD as it is, as with
// -o: in place, a level that shares side definitions with an earlier one
// would read what that one wrote.
class DryRunRoute final : public LevelRoute {
 public:
  void BeginMap(const LevelLump&) override {}
  void TakeWalked(const WalkedStretch&) override {}
  void FinishMap(const LevelLump&) override {}
  void Finish() override {}
};

}  // namespace kv

#endif  // KVELLAN6_ROUTES_DRY_RUN_ROUTE_H_
