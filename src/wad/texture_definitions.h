#ifndef KVELLAN6_WAD_TEXTURE_DEFINITIONS_H_
#define KVELLAN6_WAD_TEXTURE_DEFINITIONS_H_

#include <optional>
#include <set>
#include <string>

#include "wad/wad_directory.h"

namespace kv {

// The wall textures that a WAD defines, each as 8 upper-case bytes filled
// with NULs, from its last TEXTURE1 lump and its last TEXTURE2, as the game
// loads them. Nothing when the WAD has no TEXTURE1: it then uses the
// textures of the game it is played with, which cannot be known here.
// Throws UserFault("WAD FILE IS DAMAGED") for a texture lump whose counts or
// offsets point outside it.
std::optional<std::set<std::string>> ReadDefinedTextures(
    WadFile& wad, const WadDirectory& directory);

}  // namespace kv

#endif  // KVELLAN6_WAD_TEXTURE_DEFINITIONS_H_
