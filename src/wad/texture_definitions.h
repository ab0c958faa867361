#ifndef KVELLAN6_WAD_TEXTURE_DEFINITIONS_H_
#define KVELLAN6_WAD_TEXTURE_DEFINITIONS_H_

#include <optional>
#include <set>
#include <string>

#include "wad/wad_directory.h"

namespace kv {

// Which of the wanted wall textures (each 8 upper-case bytes filled with
// NULs) the WAD defines, in its last TEXTURE1 lump and its last TEXTURE2, as
// the game loads them. Nothing when the WAD has no TEXTURE1: it then uses
// the textures of the game it is played with, which cannot be known here.
// The lists are read a window at a time and only wanted names are kept, so
// memory stays small whatever size a lump claims. Throws UserFault("WAD
// FILE IS DAMAGED") for a texture lump whose counts or offsets point outside
// it.
std::optional<std::set<std::string>> ReadDefinedTextures(
    WadFile& wad, const WadDirectory& directory,
    const std::set<std::string>& wanted);

}  // namespace kv

#endif  // KVELLAN6_WAD_TEXTURE_DEFINITIONS_H_
