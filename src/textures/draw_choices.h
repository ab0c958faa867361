// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_DRAW_CHOICES_H_
#define KVELLAN6_TEXTURES_DRAW_CHOICES_H_

#include <cstddef>
#include <span>
#include <vector>

#include "looks/texture_looks.h"
#include "textures/substitution_table.h"
#include "wad/animation_lumps.h"
#include "wad/texture_layouts.h"

namespace kv {

// What the substitution table is given to draw among, for a run: the
// textures that join its groups and the filters of MarkDrawableNames.
struct DrawChoices {
  std::vector<JoiningName> joining;
  TextureFilter isDrawable;
  TextureSizeOf sizeOf;
  TextureLookOf lookOf;
  // How many textures of the list, each name once, that would take part in
  // the draw are left as they are for want of a look (a patch missing or
  // damaged), for a note.
  std::size_t withoutLook = 0;
};

// What the options ask of a draw that knows every texture's look.
struct LookChoice {
  // Every texture of the list takes part, as GroupEveryTexture places it.
  bool everyTexture = false;
  // A slot draws only among its look-alikes.
  bool sameLook = false;
  bool sameSize = false;
};

// The choices of a draw over the texture list that counts, whole, by
// texture number, with each texture's look and, for every texture, the
// game's switches and animations. Only the first definition of a name
// counts, as the game finds it; texture 0 is never drawn.
DrawChoices ChooseByLooks(std::span<const TextureLayout> list,
                          std::span<const TextureLook> looks,
                          const GameAnimations& animations,
                          const LookChoice& choice);

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_DRAW_CHOICES_H_
