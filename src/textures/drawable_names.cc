// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/drawable_names.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace kv {

// Mended (defined-names): the table holds DOOM's names, and a DOOM II game
// lacks some of them; its engine stops a level at a texture it does not
// define, so only names the texture list that counts defines are drawn
// (the original drew them all).
// Mended (no-texture-zero): nor is the list's first texture drawn: the
// engines take texture number 0 for "no texture" and leave a wall given it
// undrawn, so the original's draws of AASTINKY into DOOM's levels showed
// the hall of mirrors.
TextureFilter OnlyDrawableNames(const std::optional<TextureDefinitions>& list,
                                const TextureNames& tableNames) {
  if (!list) return nullptr;  // no list is known: every name may go
  std::unordered_set<std::string> drawable;
  for (const std::string& name : tableNames) {
    if (name != list->firstName && list->Defines(name)) drawable.insert(name);
  }
  return [drawable = std::move(drawable)](std::string_view name) {
    return drawable.contains(std::string(name));
  };
}

// A substitute of another size shows wrongly in the original engines (they
// read a texture's columns as 128 pixels high and repeat it at a power of
// two) and moves floors that rise to the shortest lower texture: with
// --same-size each name keeps its width and height.
TextureSizeOf SizesIn(const std::optional<TextureDefinitions>& list,
                      bool sameSize) {
  // Without a list, --same-size is refused before anything is drawn.
  if (!sameSize || !list) return nullptr;
  return [sizes = list->sizes](
             std::string_view name) -> std::optional<TextureSize> {
    const auto found = sizes.find(std::string(name));
    if (found == sizes.end()) return std::nullopt;
    return found->second;
  };
}

}  // namespace kv
