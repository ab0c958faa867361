// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_LOOKS_LOOK_H_
#define KVELLAN6_LOOKS_LOOK_H_

#include <array>
#include <cstdint>
#include <optional>

#include "game/palette.h"
#include "game/texture_composer.h"
#include "looks/colour.h"

namespace kv {

// How a texture looks from across a room: its mean colour, and how far its
// pixels stray from it, the root mean square of their colour distances to
// the mean (0 for a texture of one colour, 20 and more for a busy one).
struct Look {
  Lab mean;
  double spread = 0;
};

// How unlike two looks are: the distance between their mean colours and the
// difference of their spreads, taken together as one distance in Lab's units.
// Both parts are colour distances, so neither needs a weight: a smooth grey
// panel and a busy grey brick wall 25 apart in spread are as unlike as two
// smooth greys 25 apart in lightness. It is the plain distance between the
// points (L, a, b, spread), so it is cheap and obeys the triangle
// inequality.
double LookDistance(const Look& one, const Look& other);

// The Lab colour of every palette index.
using PaletteColours = std::array<Lab, 256>;
PaletteColours LabColoursOf(const Palette& palette);

// The look of the pixels counted; nothing when there are none.
std::optional<Look> LookOf(const PixelCounts& counts,
                           const PaletteColours& colours);

}  // namespace kv

#endif  // KVELLAN6_LOOKS_LOOK_H_
