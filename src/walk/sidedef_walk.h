// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WALK_SIDEDEF_WALK_H_
#define KVELLAN6_WALK_SIDEDEF_WALK_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "lookup/name_lookup.h"
#include "wad/record_window.h"
#include "wad/sidedef_record.h"
#include "wad/walked_stretch.h"

namespace kv {

// Told where the walk's steps begin, for a progress display.
class StepListener {
 public:
  virtual ~StepListener() = default;
  // A step begins at offset from the lump's start. Returns the offset of
  // the first later step it needs to hear of: the ones before it would
  // change nothing it shows.
  virtual std::uint64_t StepAt(std::uint64_t offset) = 0;
};

// The walk of one level's SIDEDEFS lump, a window at a time: over every
// texture field it looks up it writes the substitute lookup gives it, if
// any, and it hands the lump back in stretches, each before the next
// window is read, to go where the run's route sends them.
class SidedefWalk {
 public:
  // A step writes at most one field for every record it steps over: the
  // bytes its window holds for each (RecordWindow).
  static constexpr std::size_t kBytesPerField = sidedef::kSize;

  // lump has been started on the level's lump; all three must outlive the
  // walk.
  SidedefWalk(RecordWindow& lump, const NameLookup& lookup,
              StepListener& listener)
      : lump_(lump), lookup_(lookup), listener_(listener) {}

  // Walks the steps of the lump's next window, and hands back the stretch
  // that they leave final: the bytes before the next step, or the rest of
  // the lump. Nothing once the whole lump has been handed back.
  std::optional<WalkedStretch> WalkOn();

  // How many texture fields it has looked up.
  std::uint64_t lookedUp() const { return lookedUp_; }

 private:
  // Walks the window's steps with probe, one of the lookup's forms.
  template <typename Probe>
  void WalkWindowWith(const Probe& probe);

  RecordWindow& lump_;
  const NameLookup& lookup_;
  StepListener& listener_;
  // The first record's offsets are passed over: every step begins at a
  // record's upper texture.
  std::uint64_t step_ = sidedef::kUpperTexture;
  std::uint64_t nextToReport_ = 0;
  std::uint64_t lookedUp_ = 0;
};

}  // namespace kv

#endif  // KVELLAN6_WALK_SIDEDEF_WALK_H_
