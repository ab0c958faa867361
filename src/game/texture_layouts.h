// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_TEXTURE_LAYOUTS_H_
#define KVELLAN6_GAME_TEXTURE_LAYOUTS_H_

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game_lumps.h"

namespace kv {

// A patch as a texture places it: where the patch's top left corner stands
// in the texture, and the patch's number in PNAMES, as stored (a number
// outside PNAMES names no patch).
struct PatchPlacement {
  std::int16_t originX = 0;
  std::int16_t originY = 0;
  std::int16_t patch = 0;
  bool operator==(const PatchPlacement&) const = default;
};

// A texture's width and height in pixels, as its definition gives them.
struct TextureSize {
  std::int16_t width = 0;
  std::int16_t height = 0;
  auto operator<=>(const TextureSize&) const = default;
};

// A texture's definition whole: its name as the game compares it (upper
// case, NUL-filled to 8), its size, and its patches in the order the game
// draws them, each over the ones before.
struct TextureLayout {
  std::string name;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::vector<PatchPlacement> patches;
};

// The game's sides hold texture numbers in 16 bits, so no more textures can
// be shown; and no list of a real game places more patches. They bound what
// a damaged or hostile list can make the reading keep.
inline constexpr std::size_t kMaxTextures = 32768;
inline constexpr std::size_t kMaxPatchPlacements = 1 << 18;

// What the reading takes of each texture: its name and size, which every
// run asks for, or its patches too, which the looks need. Only a reading of
// the whole texture checks its patch count and the bounds above; a run that
// draws by names and sizes takes a list whatever its patches claim.
enum class TextureParts { kNameAndSize, kWhole };

// Calls take(texture) for every texture of the list that counts, by texture
// number: the textures of TEXTURE1, then those of TEXTURE2, each the last
// lump of its name that the game finds. With kNameAndSize the texture's
// patches are left empty. Returns false, calling nothing, when there is no
// TEXTURE1. Throws a UserFault of the damaged text of the lump's file ("WAD
// FILE IS DAMAGED", "IWAD FILE IS DAMAGED") for a lump that reaches past
// its file or whose offsets point outside it (a texture's name, width or
// height included), and with kWhole for one whose patch counts claim more
// patches than it holds, or a list of more than kMaxTextures textures or
// kMaxPatchPlacements patches.
bool ForEachTexture(const GameLumps& lumps, TextureParts parts,
                    const std::function<void(TextureLayout&&)>& take);

// The texture list that counts, whole, by texture number; nothing when
// there is no TEXTURE1. Throws as ForEachTexture.
std::optional<std::vector<TextureLayout>> ReadTextureLayouts(
    const GameLumps& lumps);

}  // namespace kv

#endif  // KVELLAN6_GAME_TEXTURE_LAYOUTS_H_
