// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_SIDEDEF_REWRITER_H_
#define KVELLAN6_TEXTURES_SIDEDEF_REWRITER_H_

#include <cstdint>

#include "textures/name_lookup.h"
#include "wad/sidedefs_lump.h"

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

// Walks one level's SIDEDEFS lump and writes, over every texture field it
// looks up, the substitute lookup gives it, if any; when it returns, the
// lump's route has taken every byte of it. Returns how many texture fields
// it looked up.
std::uint64_t RewriteSidedefs(SidedefsLump& lump, const NameLookup& lookup,
                              StepListener& listener);

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_SIDEDEF_REWRITER_H_
