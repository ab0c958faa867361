// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_LOOKS_TEXTURE_LOOKS_H_
#define KVELLAN6_LOOKS_TEXTURE_LOOKS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/game_lumps.h"
#include "game/texture_layouts.h"
#include "looks/look.h"

namespace kv {

// Bounds that keep the reading's memory and time small whatever a WAD
// claims: a patch lump larger than kMaxPatchBytes is taken for damaged (a
// patch of 1024 by 1024 pixels takes about 1.1 MiB; Freedoom's largest
// take 40 KiB); the patches read are kept for the textures after, up to
// kPatchCacheBytes in all; and reading patches and composing stop after
// kCompositionSteps, a byte read or a pixel drawn a step.
inline constexpr std::int64_t kMaxPatchBytes = 3 << 19;
inline constexpr std::size_t kPatchCacheBytes = 3 << 20;
inline constexpr std::uint64_t kCompositionSteps = std::uint64_t{1} << 30;

// What the reading tells of a texture.
struct TextureLook {
  // Nothing where the texture cannot be composed.
  std::optional<Look> look;
  // Whether its patches leave some of its pixels uncovered. The game shows
  // through them on a two-sided line, as through a grate or a fence, and
  // shows garbage in them on a one-sided wall.
  bool seeThrough = false;
};

// The look of every texture of list, by texture number, each composed from
// its patches (PNAMES and the patch lumps that the game finds) in the first
// palette of PLAYPAL. A texture has no look when a patch it places is
// missing or damaged, when it shows no pixel, and when it is too large or
// comes after the budget has run out (see above); every texture has none
// when there is no PLAYPAL or no PNAMES. Throws a UserFault of the damaged
// text of the lump's file ("WAD FILE IS DAMAGED") for a damaged PLAYPAL or
// PNAMES, whether or not the other is there, and for a patch lump, of those
// the list places, that reaches past its file.
std::vector<TextureLook> ReadTextureLooks(const GameLumps& lumps,
                                          std::span<const TextureLayout> list);

}  // namespace kv

#endif  // KVELLAN6_LOOKS_TEXTURE_LOOKS_H_
