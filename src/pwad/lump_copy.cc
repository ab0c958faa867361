// SPDX-License-Identifier: GPL-2.0-or-later
#include "pwad/lump_copy.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/fault.h"

namespace kv {
namespace {

constexpr std::int64_t kPieceSize = 64 * 1024;

}  // namespace

void RequireLumpsInsideWad(const WadDirectory& directory,
                           std::span<const DirectoryEntry> lumps) {
  for (const DirectoryEntry& entry : lumps) {
    // The WAD reads NUL bytes past the end of the file, which would pass
    // into the PWAD unseen.
    if (!entry.LiesInside(directory.wadLength)) {
      throw UserFault(std::string(kWadFaultTexts.damaged));
    }
  }
}

void CopyLump(WadFile& wad, const WadDirectory& directory,
              const DirectoryEntry& entry, PwadWriter& pwad) {
  RequireLumpsInsideWad(directory, {&entry, 1});
  pwad.BeginLump(entry.name);
  for (std::int64_t done = 0; done < entry.size; done += kPieceSize) {
    const std::int64_t piece = std::min(kPieceSize, entry.size - done);
    pwad.AddToLump(wad.ReadAt(static_cast<std::uint64_t>(entry.filepos + done),
                              static_cast<std::size_t>(piece)));
  }
}

}  // namespace kv
