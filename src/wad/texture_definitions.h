// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_TEXTURE_DEFINITIONS_H_
#define KVELLAN6_WAD_TEXTURE_DEFINITIONS_H_

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "wad/wad_directory.h"

namespace kv {

// A texture's width and height in pixels, as its definition gives them.
struct TextureSize {
  std::int16_t width = 0;
  std::int16_t height = 0;
  auto operator<=>(const TextureSize&) const = default;
};

// A texture list as the game numbers it: the textures of TEXTURE1, then
// those of TEXTURE2. Names are kept as the game compares them: upper case,
// up to the first NUL, filled with NULs to 8 bytes.
struct TextureDefinitions {
  // Texture number 0, which the engines take for "no texture" and never
  // draw; empty when the list holds no texture at all.
  std::string firstName;
  // The wanted names the list defines, each with the size of its first
  // definition: the game's lookup stops at the first.
  std::map<std::string, TextureSize> sizes;

  bool Defines(const std::string& name) const { return sizes.contains(name); }
};

// Adds the textures of one texture lump (TEXTURE1 or TEXTURE2) of wad at the
// end of list, keeping only wanted names, so memory stays small whatever
// size the lump claims. Throws a UserFault of the file's damaged text ("WAD
// FILE IS DAMAGED") for a lump that reaches past the file or whose counts or
// offsets point outside it.
void AddTextureLump(WadFile& wad, const DirectoryEntry& lump,
                    std::int64_t wadLength, const std::set<std::string>& wanted,
                    TextureDefinitions& list);

// The WAD's own texture list: its last TEXTURE1 lump and its last TEXTURE2,
// as the game loads them. Nothing when the WAD has no TEXTURE1: it then uses
// the textures of the game it is played with. Throws as AddTextureLump.
std::optional<TextureDefinitions> ReadDefinedTextures(
    WadFile& wad, const WadDirectory& directory,
    const std::set<std::string>& wanted);

}  // namespace kv

#endif  // KVELLAN6_WAD_TEXTURE_DEFINITIONS_H_
