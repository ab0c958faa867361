// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_LEVEL_ROUTE_H_
#define KVELLAN6_WAD_LEVEL_ROUTE_H_

#include <cstddef>
#include <cstdint>

#include "base/fault.h"
#include "wad/level_lookup.h"

namespace kv {

class SidedefsLump;

// Where the bytes of the chosen levels go as they are walked: back into the
// WAD (InPlaceRoute), or into a new PWAD (pwad/output_route.h). A run
// chooses its route once; the loop over the levels and the walk only ever
// call these, in this order for each level: BeginMap, TakeWalked as the
// walk moves through its SIDEDEFS lump, FinishMap; then Finish after the
// last level, when every one went well.
class LevelRoute {
 public:
  virtual ~LevelRoute() = default;

  // The level is next, before its SIDEDEFS lump is read.
  virtual void BeginMap(const LevelLump& level) = 0;

  // The bytes of the lump from offset from to end of its start are final:
  // the walk has left them as they stay, and moved on. Each call begins
  // where the last one of the lump ended; every field that the walk changed
  // since then (lump.changedFields()) lies among them. A route that takes
  // them only in part throws PartlyTakenFault.
  virtual void TakeWalked(const SidedefsLump& lump, std::uint64_t from,
                          std::uint64_t end) = 0;

  // Every byte of the level's lump has been taken.
  virtual void FinishMap(const LevelLump& level) = 0;

  // The last level is finished.
  virtual void Finish() = 0;
};

// What a route throws when the walked bytes it was given reached its file
// only in part, with the message of the fault that cut them short ("WRITE
// ERROR ON WAD FILE"): the first fieldsTaken() of the changed fields stand
// in the file, each whole, and none after them.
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

#endif  // KVELLAN6_WAD_LEVEL_ROUTE_H_
