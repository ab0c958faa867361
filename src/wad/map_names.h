// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_MAP_NAMES_H_
#define KVELLAN6_WAD_MAP_NAMES_H_

#include <cstdint>
#include <string_view>

namespace kv {

// The names of a level's lumps, each up to its first NUL. They are
// compared exactly, as the original compared its names: a marker in small
// letters marks no level here.

// A level's marker: ExMy, x and y from 1 to 9, or MAPxx, xx from 00 to 99
// (MAP00 marks no level the tool can name, but ends the one before it).
bool IsEpisodeMarker(std::string_view name);
bool IsMapMarker(std::string_view name);
inline bool IsLevelMarker(std::string_view name) {
  return IsEpisodeMarker(name) || IsMapMarker(name);
}

// A lump that belongs to the map whose marker stands before it: THINGS to
// BLOCKMAP, Hexen's BEHAVIOR and SCRIPTS, and the GL_VERT, GL_SEGS,
// GL_SSECT, GL_NODES and GL_PVS lumps that node builders add.
bool IsMapLumpName(std::string_view name);

// The same of a name read as one word, as NameWord gives it
// (wad/lump_name.h): the scan of a directory sorts its thousands of entries
// so, each in a few compares.
bool IsEpisodeMarkerWord(std::uint64_t word);
bool IsMapMarkerWord(std::uint64_t word);
inline bool IsLevelMarkerWord(std::uint64_t word) {
  return IsEpisodeMarkerWord(word) || IsMapMarkerWord(word);
}
bool IsMapLumpWord(std::uint64_t word);

}  // namespace kv

#endif  // KVELLAN6_WAD_MAP_NAMES_H_
