// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_ROUTES_LEVEL_ROUTE_H_
#define KVELLAN6_ROUTES_LEVEL_ROUTE_H_

#include <cstddef>

#include "base/fault.h"
#include "levels/level_lookup.h"
#include "wad/walked_stretch.h"

namespace kv {

// Where the bytes of the chosen levels go as they are walked: back into the
// WAD (InPlaceRoute), or into a new PWAD (OutputRoute), or nowhere. A run
// chooses its route once, and the run's loop over the levels is its only
// caller, in this order for each level: BeginMap; for each lump it walks,
// in the order of the directory (WalkedLumpsOf: its SIDEDEFS, and with
// --flats its SECTORS), BeginLump, then TakeWalked for each stretch the
// walk hands back of it; FinishMap; then Finish after the last level, when
// every one went well.
class LevelRoute {
 public:
  virtual ~LevelRoute() = default;

  // The level is next, before any of its lumps is read.
  virtual void BeginMap(const LevelLump& level) = 0;

  // The lump of the level that the walk hands back next.
  virtual void BeginLump(const WalkedLump& lump) = 0;

  // A stretch of that lump that the walk is done with, whose bytes will not
  // change again: the one after the stretch taken last. A route that takes
  // it only in part throws PartlyTakenFault.
  virtual void TakeWalked(const WalkedStretch& stretch) = 0;

  // Every byte of the level's walked lumps has been taken.
  virtual void FinishMap(const LevelLump& level) = 0;

  // The last level is finished.
  virtual void Finish() = 0;
};

// What a route throws when the walked bytes it was given reached its file
// only in part, with the message of the fault that cut them short ("WRITE
// ERROR ON WAD FILE"): the first fieldsTaken() of the stretch's written
// fields stand in the file, each whole, and none after them.
class PartlyTakenFault : public UserFault {
 public:
  PartlyTakenFault(const UserFault& cut, std::size_t fieldsTaken)
      : UserFault(cut.what(), cut.report(), cut.hint()),
        fieldsTaken_(fieldsTaken) {}
  std::size_t fieldsTaken() const { return fieldsTaken_; }

 private:
  std::size_t fieldsTaken_;
};

}  // namespace kv

#endif  // KVELLAN6_ROUTES_LEVEL_ROUTE_H_
