// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TOOLS_FLAT_LIES_H_
#define KVELLAN6_TOOLS_FLAT_LIES_H_

#include <vector>

#include "game_files.h"

namespace kv::tools {

// What a run did to the floors and ceilings of a WAD's levels, read from
// their SECTORS and from the game's flats, with this tool's own copies of
// what a floor tells a player: the sky (F_SKY1), the teleporters' pads
// (GATE1 to GATE4, Freedoom's FLAT22), the engines' animated ranges
// (NUKAGE1-3, FWATER1-4, SWATER1-4, LAVA1-4, BLOOD1-3, RROCK05-08,
// SLIME01-04, 05-08, 09-12, and the flat ranges of an ANIMATED lump), and
// the specials of a sector that hurts (DOOM's 4, 5, 7, 11 and 16 in the low
// five bits, Boom's damage bits 0x60, MBF21's instant death 0x1000).
struct FlatLies {
  // The floor and ceiling fields that are none of those, and of them the
  // ones changed.
  long long eligible = 0;
  long long eligibleChanged = 0;
  // Fields that were the sky and are not, or the reverse.
  long long skies = 0;
  // Fields of an animated flat changed, or given one.
  long long animations = 0;
  // Floors of a sector that hurts that changed.
  long long hurtingFloors = 0;
  // Fields of a pad changed, or given one.
  long long pads = 0;
  // Changed fields given a name that is no flat of the game.
  long long missingNames = 0;
  // The colour distance, CIE Lab between the mean colours, of each changed
  // field whose flats both have a look.
  std::vector<double> colourDistances;
};

// Compares every level of before with the level of the same name in after,
// which is the WAD after a run in place or the PWAD of a run with -o. Only
// DOOM's map format is read. Throws std::runtime_error for a level whose
// SECTORS changed its size.
FlatLies CountFlatLies(GameTextures& before, OpenWad& after);

}  // namespace kv::tools

#endif  // KVELLAN6_TOOLS_FLAT_LIES_H_
