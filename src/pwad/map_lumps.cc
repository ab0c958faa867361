// SPDX-License-Identifier: GPL-2.0-or-later
#include "pwad/map_lumps.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/fault.h"

namespace kv {
namespace {

constexpr std::array<std::string_view, 17> kMapLumpNames = {
    "THINGS",  "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",     "SSECTORS",
    "NODES",   "SECTORS",  "REJECT",   "BLOCKMAP", "BEHAVIOR", "SCRIPTS",
    "GL_VERT", "GL_SEGS",  "GL_SSECT", "GL_NODES", "GL_PVS"};

// glBSP opens a map's GL lumps with a marker named after the map, cut to the
// eight bytes a name has.
std::string GlMarkerOf(std::string_view mapName) {
  return std::string("GL_").append(mapName).substr(0, 8);
}

bool BelongsToMap(std::string_view name, std::string_view glMarker) {
  return name == glMarker ||
         std::find(kMapLumpNames.begin(), kMapLumpNames.end(), name) !=
             kMapLumpNames.end();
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
