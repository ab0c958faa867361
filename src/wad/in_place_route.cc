// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/in_place_route.h"

#include <cstring>
#include <span>

namespace kv {

// The file's own bytes between the changed fields, as read, go back over
// themselves with the fields in one write, as nearly always; but not over a
// hole of a sparse file among them, whose NUL bytes would make the disk
// find storage for them, which a full disk has not got.
void InPlaceRoute::TakeWalked(const SidedefsLump& lump, std::uint64_t,
                              std::uint64_t) {
  const std::size_t count = lump.changedFields().size();
  if (count == 0) return;
  if (IsStored(lump, 0, count - 1)) {
    WriteFields(lump, 0, count);
  } else {
    WriteAroundHoles(lump);
  }
}

// Each stretch of the fields that no hole parts is written at once. A field
// that itself reaches into a hole, a short name's NULs in it, is written
// alone, where its name changed at all.
void InPlaceRoute::WriteAroundHoles(const SidedefsLump& lump) {
  const std::span<const SidedefsLump::ChangedField> changed =
      lump.changedFields();
  for (std::size_t first = 0; first < changed.size();) {
    if (!IsStored(lump, first, first)) {
      const SidedefsLump::ChangedField& field = changed[first];
      if (std::memcmp(field.old.data(), lump.bytes() + field.at,
                      kTextureNameWidth) != 0) {
        WriteFields(lump, first, first + 1);
      }
      ++first;
      continue;
    }
    std::size_t end = first + 1;
    while (end < changed.size() && IsStored(lump, first, end)) ++end;
    WriteFields(lump, first, end);
    first = end;
  }
}

// Whether the bytes from the first field's start to the last one's end all
// have storage.
bool InPlaceRoute::IsStored(const SidedefsLump& lump, std::size_t first,
                            std::size_t last) {
  const std::span<const SidedefsLump::ChangedField> changed =
      lump.changedFields();
  return wad_.IsStored(
      lump.offset() + lump.windowStart() + changed[first].at,
      changed[last].at + kTextureNameWidth - changed[first].at);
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
// a full disk, copy-on-write) or a limit on the size of files may take part
// of a write and then fail. The field the cut fell in would keep the first
// bytes of its new name, which no engine knows; those bytes lie in storage
// that exists, as the rest just written did, so its old bytes go back over
// them. Returns how many of the changed fields stand whole in the file:
// those wholly before the cut, whose new bytes, or where none were written
// for a name drawn for itself, its old ones, are all one.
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
