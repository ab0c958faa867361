// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_TEXTURE_COMPOSER_H_
#define KVELLAN6_GAME_TEXTURE_COMPOSER_H_

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "game/picture.h"
#include "game/texture_layouts.h"

namespace kv {

// How many of a texture's pixels show each palette index.
using PixelCounts = std::array<std::uint32_t, 256>;

// What composing may cost in all, in steps of about a pixel each. A list
// can claim textures of 32767 by 32767 pixels, each drawn from thousands
// of patches that share their columns, and a few bytes of it would keep the
// reading busy for hours; no real list comes near (Freedoom's 900 textures
// take some 50 million steps, their patches' bytes read included, and the
// whole budget takes about half a second).
class CompositionBudget {
 public:
  explicit CompositionBudget(std::uint64_t steps) : left_(steps) {}
  // False, and nothing more may be spent, once steps exceed what is left.
  bool Spend(std::uint64_t steps) {
    if (steps > left_) {
      left_ = 0;
      return false;
    }
    left_ -= steps;
    return true;
  }

 private:
  std::uint64_t left_;
};

// The most pixels a texture may have to be composed: 2048 by 2048, eight
// times the largest texture of the Freedoom WADs.
inline constexpr std::int64_t kMaxComposedPixels = 2048 * 2048;

// Draws the texture's patches into it and counts the pixels that show each
// palette index. pictures holds a picture per placement of the layout, in
// its order. A patch is drawn as the engines draw it into a texture: each
// post at the patch's origin plus the post's top row, cut to the texture's
// rows and columns, each patch over the ones before. Pixels no patch
// covers are not counted. Nothing when the texture has more than
// kMaxComposedPixels pixels or the budget runs out.
std::optional<PixelCounts> ComposeTexture(
    const TextureLayout& texture, std::span<const Picture* const> pictures,
    CompositionBudget& budget);

}  // namespace kv

#endif  // KVELLAN6_GAME_TEXTURE_COMPOSER_H_
