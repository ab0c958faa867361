// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PWAD_MAP_LUMPS_H_
#define KVELLAN6_PWAD_MAP_LUMPS_H_

#include <cstddef>
#include <span>

#include "wad/wad_directory.h"

namespace kv {

// The entries that make up the map whose marker is entry `marker` of the
// directory: the marker itself, data and all, and every entry after it that
// belongs to a map (THINGS to BLOCKMAP, Hexen's BEHAVIOR and SCRIPTS, and
// the GL_<map>, GL_VERT, GL_SEGS, GL_SSECT, GL_NODES and GL_PVS lumps that
// node builders add), up to the first that does not, kept in the directory
// or passed over by the scan (a gap in the entries' index). The engines find a
// map's lumps by their place after the marker, so the order is the
// directory's. A marker outside the directory is a Fault.
std::span<const DirectoryEntry> MapLumps(const WadDirectory& directory,
                                         std::size_t marker);

}  // namespace kv

#endif  // KVELLAN6_PWAD_MAP_LUMPS_H_
