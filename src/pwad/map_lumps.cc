// SPDX-License-Identifier: GPL-2.0-or-later
#include "pwad/map_lumps.h"

#include <string>
#include <string_view>

#include "base/fault.h"
#include "wad/map_names.h"

namespace kv {
namespace {

// glBSP opens a map's GL lumps with a marker named after the map, cut to the
// eight bytes a name has.
std::string GlMarkerOf(std::string_view mapName) {
  return std::string("GL_").append(mapName).substr(0, 8);
}

bool BelongsToMap(std::string_view name, std::string_view glMarker) {
  return name == glMarker || IsMapLumpName(name);
}

}  // namespace

std::span<const DirectoryEntry> MapLumps(const WadDirectory& directory,
                                         std::size_t marker) {
  const std::vector<DirectoryEntry>& entries = directory.entries;
  if (marker >= entries.size()) {
    throw Fault("map marker " + std::to_string(marker) +
                " is outside the directory");
  }
  const std::string glMarker = GlMarkerOf(entries[marker].lumpName());
  std::size_t end = marker + 1;
  // A gap in the kept entries' places is a lump the scan passed over, which
  // belongs to no map and so ends this one.
  while (end < entries.size() &&
         entries[end].index == entries[end - 1].index + 1 &&
         BelongsToMap(entries[end].lumpName(), glMarker)) {
    ++end;
  }
  return std::span(entries).subspan(marker, end - marker);
}

}  // namespace kv
