// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WALK_SECTOR_WALK_H_
#define KVELLAN6_WALK_SECTOR_WALK_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "lookup/name_lookup.h"
#include "wad/record_window.h"
#include "wad/sector_record.h"
#include "wad/walked_stretch.h"
#include "walk/sidedef_walk.h"

namespace kv {

// The walk of one level's SECTORS lump, a window at a time: record by
// record, over the floor's and the ceiling's name it writes the substitute
// the lookup gives, if any, but for the floor of a sector that hurts, and
// it hands the lump back in stretches, each before the next window is
// read, as the walk of SIDEDEFS does.
class SectorWalk {
 public:
  // A record of 26 bytes holds two names.
  static constexpr std::size_t kBytesPerField =
      sector::kSize / sector::kFlatFields;

  // lump has been started on the level's SECTORS; all three must outlive
  // the walk. The listener hears of each record, by its offset.
  SectorWalk(RecordWindow& lump, const NameLookup& lookup,
             StepListener& listener)
      : lump_(lump), lookup_(lookup), listener_(listener) {}

  // Walks the records of the lump's next window, and hands back the
  // stretch that they leave final. Nothing once the whole lump has been
  // handed back.
  std::optional<WalkedStretch> WalkOn();

  // How many flat fields it has looked up.
  std::uint64_t lookedUp() const { return lookedUp_; }

 private:
  RecordWindow& lump_;
  const NameLookup& lookup_;
  StepListener& listener_;
  std::uint64_t record_ = 0;
  std::uint64_t nextToReport_ = 0;
  std::uint64_t lookedUp_ = 0;
};

}  // namespace kv

#endif  // KVELLAN6_WALK_SECTOR_WALK_H_
