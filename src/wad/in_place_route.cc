// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/in_place_route.h"

#include <span>

namespace kv {

void InPlaceRoute::TakeWalked(const SidedefsLump& lump, std::uint64_t,
                              std::uint64_t) {
  const std::span<const SidedefsLump::ChangedField> changed =
      lump.changedFields();
  if (changed.empty()) return;
  // The bytes between the changed fields are the file's own, as read, so
  // one write of them all is exact.
  const std::size_t begin = changed.front().at;
  const std::size_t end = changed.back().at + kTextureNameWidth;
  try {
    wad_.WriteAt(lump.offset() + lump.windowStart() + begin,
                 {lump.bytes() + begin, end - begin});
  } catch (const WadWriteFault& fault) {
    RestoreFieldAt(lump, begin + fault.bytesWritten());
    throw;
  }
}

// A file system that must find room to overwrite (a hole in a sparse file,
// a full disk, copy-on-write) may take part of a write and then fail. The
// field the cut fell in would keep the first bytes of its new name, which
// no engine knows; those bytes lie in storage that exists, as the rest just
// written did, so its old bytes go back over them.
void InPlaceRoute::RestoreFieldAt(const SidedefsLump& lump, std::size_t cut) {
  for (const SidedefsLump::ChangedField& field : lump.changedFields()) {
    if (field.at >= cut) return;
    if (cut < field.at + kTextureNameWidth) {
      wad_.WriteAt(lump.offset() + lump.windowStart() + field.at,
                   {field.old.data(), cut - field.at});
      return;
    }
  }
}

}  // namespace kv
