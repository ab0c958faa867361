// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/in_place_route.h"

#include <span>

namespace kv {

void InPlaceRoute::TakeWalked(const SidedefsLump& lump, std::uint64_t,
                              std::uint64_t) {
  const std::size_t count = lump.changedFields().size();
  for (std::size_t first = 0; first < count;) {
    const std::size_t end = StoredStretchEnd(lump, first);
    WriteFields(lump, first, end);
    first = end;
  }
}

// The end of the changed fields from first on that one write takes: as far
// as the bytes from the first field's start to the last one's end all have
// storage, so that the file's own bytes between the fields, as read, go
// back over themselves and over nothing else. That is every field of the
// window, but where a hole of a sparse file lies among them, which a write
// of its NUL bytes would make the disk find new storage for, and a full
// disk cannot. A field that itself reaches into a hole is written alone.
std::size_t InPlaceRoute::StoredStretchEnd(const SidedefsLump& lump,
                                           std::size_t first) {
  const std::span<const SidedefsLump::ChangedField> changed =
      lump.changedFields();
  const std::uint64_t window = lump.offset() + lump.windowStart();
  const std::size_t begin = changed[first].at;
  const auto storedUpTo = [&](std::size_t last) {
    return wad_.IsStored(window + begin,
                         changed[last].at + kTextureNameWidth - begin);
  };
  if (storedUpTo(changed.size() - 1)) return changed.size();
  std::size_t end = first + 1;
  while (end < changed.size() && storedUpTo(end)) ++end;
  return end;
}

void InPlaceRoute::WriteFields(const SidedefsLump& lump, std::size_t first,
                               std::size_t end) {
  const std::span<const SidedefsLump::ChangedField> changed =
      lump.changedFields();
  const std::size_t begin = changed[first].at;
  const std::size_t stop = changed[end - 1].at + kTextureNameWidth;
  try {
    wad_.WriteAt(lump.offset() + lump.windowStart() + begin,
                 {lump.bytes() + begin, stop - begin});
  } catch (const WadWriteFault& fault) {
    throw PartlyTakenFault(fault,
                           PutBackCutField(lump, begin + fault.bytesWritten()));
  }
}

// A file system that must find room to overwrite (a hole in a sparse file,
// a full disk, copy-on-write) or a file size limit may take part of a write
// and then fail. The field the cut fell in would keep the first bytes of
// its new name, which no engine knows; those bytes lie in storage that
// exists, as the rest just written did, so its old bytes go back over them.
// Returns how many of the changed fields stand whole in the file: those
// wholly before the cut.
std::size_t InPlaceRoute::PutBackCutField(const SidedefsLump& lump,
                                          std::size_t cut) {
  const std::span<const SidedefsLump::ChangedField> changed =
      lump.changedFields();
  std::size_t whole = 0;
  while (whole < changed.size() &&
         changed[whole].at + kTextureNameWidth <= cut) {
    ++whole;
  }
  if (whole < changed.size() && changed[whole].at < cut) {
    const SidedefsLump::ChangedField& field = changed[whole];
    wad_.WriteAt(lump.offset() + lump.windowStart() + field.at,
                 {field.old.data(), cut - field.at});
  }
  return whole;
}

}  // namespace kv
