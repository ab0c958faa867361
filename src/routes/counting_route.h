// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_ROUTES_COUNTING_ROUTE_H_
#define KVELLAN6_ROUTES_COUNTING_ROUTE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "levels/level_lookup.h"
#include "routes/change_tally.h"
#include "routes/level_route.h"
#include "wad/wad_directory.h"
#include "wad/walked_stretch.h"

namespace kv {

// How a CountingRoute counts a stretch's written fields; its own.
class FieldCounter;

// How much a CountingRoute keeps of each level: how many fields changed, or
// also which name changed into which, for a report, which costs a lookup for
// every field written.
enum class ChangeDetail { kFieldsOnly, kNamePairs };

// Stands in front of the chosen route and passes every call on to it. As
// the route takes each stretch of walked bytes, it counts the fields of it
// that the walk changed, comparing each written field's old bytes with its
// new, the texture fields of SIDEDEFS apart from the flat fields of
// SECTORS: a field given the name it held, as a name drawn for itself is,
// is written but not changed. A level joins the tally once the route has
// finished its map, so that neither the walk nor the routes know of the
// counting; until then it is the tally's unfinished one, with the fields taken
// so far, those of a stretch the route took only in part (PartlyTakenFault)
// included.
class CountingRoute final : public LevelRoute {
 public:
  // directory names the levels; tally must outlive the route.
  CountingRoute(LevelRoute& next, const WadDirectory& directory,
                ChangeTally& tally, ChangeDetail detail);
  ~CountingRoute() override;

  void BeginMap(const LevelLump& level) override;
  void BeginLump(const WalkedLump& lump) override;
  void TakeWalked(const WalkedStretch& stretch) override;
  void FinishMap(const LevelLump& level) override;
  void Finish() override;

 private:
  // How the fields of one kind of lump are counted, and where.
  struct KindCount {
    std::unique_ptr<FieldCounter> counter;
    std::uint64_t LevelChanges::*changed;
    std::vector<NameChange> LevelChanges::*pairs;
  };

  // Counts the first fields of those the walk wrote in the stretch, which
  // the route took.
  void Count(const WalkedStretch& stretch, std::size_t fields);

  LevelRoute& next_;
  const WadDirectory& directory_;
  ChangeTally& tally_;
  // The texture fields of SIDEDEFS and the flat fields of SECTORS, each
  // counted as the detail asks, chosen once.
  std::array<KindCount, 2> kinds_;
  // The kind of the lump being taken.
  const KindCount* lump_ = &kinds_[0];
};

}  // namespace kv

#endif  // KVELLAN6_ROUTES_COUNTING_ROUTE_H_
