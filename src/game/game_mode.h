// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_GAME_MODE_H_
#define KVELLAN6_GAME_GAME_MODE_H_

#include "wad/wad_directory.h"

namespace kv {

// The kinds of game the engines tell apart by the levels of their IWAD, as
// far as the switches that turn differ between them: the engines' switch
// list marks each switch with the first of these that has it, 1 to 3, and a
// game turns those marked up to its own number. Ultimate DOOM's fourth
// world turns no more switches than the registered game.
enum class GameMode {
  kShareware = 1,   // world 1 alone
  kRegistered = 2,  // worlds 2 and on, Ultimate DOOM's among them
  kCommercial = 3,  // DOOM II's MAPxx levels
};

// The mode of the game whose levels the directory holds: registered where
// any ExMy level lies past world 1, shareware where they all lie in it, and
// commercial where its levels are MAPxx and none ExMy (as the levels are
// named to the player). A WAD of no levels is taken for shareware, the
// game that turns the fewest switches.
GameMode GameModeOf(const WadDirectory& directory);

}  // namespace kv

#endif  // KVELLAN6_GAME_GAME_MODE_H_
