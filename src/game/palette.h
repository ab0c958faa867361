// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_PALETTE_H_
#define KVELLAN6_GAME_PALETTE_H_

#include <array>
#include <cstdint>

#include "game/game_lumps.h"

namespace kv {

// A colour as a palette stores it: red, green and blue, 0 to 255 each, in
// sRGB as a PC's VGA showed them.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

using Palette = std::array<Rgb, 256>;

// The first palette of a PLAYPAL lump, the one the game shows walls in; the
// others tint the screen for pain and pickups. Throws a UserFault of the
// file's damaged text ("WAD FILE IS DAMAGED") for a lump that reaches past
// the file or is too short to hold it.
Palette ReadPalette(const GameLump& lump);

}  // namespace kv

#endif  // KVELLAN6_GAME_PALETTE_H_
