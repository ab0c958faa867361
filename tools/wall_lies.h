// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TOOLS_WALL_LIES_H_
#define KVELLAN6_TOOLS_WALL_LIES_H_

#include "game_files.h"

namespace kv::tools {

// What a run made the walls of a WAD's levels tell a player that they did
// not tell before, each counted in changed texture fields, read from the
// maps (LINEDEFS for which lines are one-sided) and from the textures as
// the game composes them from their patches.
struct WallLies {
  // Non-empty texture fields before the run, and of them those changed.
  long long fields = 0;
  long long changed = 0;
  // A texture with holes, which had none, where the engines draw a wall
  // solid: the middle of a one-sided line's side, the upper or lower of a
  // two-sided line's. They draw garbage through the holes.
  long long holesOnSolidWalls = 0;
  // The middle of a two-sided line's side that had holes and has none: a
  // grate or a fence turned into a wall one walks through.
  long long solidGrates = 0;
  // Of the changed fields that showed a key's colour, those that show
  // another colour or none; beside them the fields that showed none and now
  // show one.
  long long keyFieldsChanged = 0;
  long long otherKeyColours = 0;
  // A field that said "exit" and no longer does, or the reverse.
  long long exitCues = 0;
  // A field that burned or flowed (an animated range of the engines' or of
  // an ANIMATED lump) and no longer does, or the reverse.
  long long animations = 0;
  // A field given a switch that does not turn in the game: its other half
  // missing, either half with holes, no pair of the engines' built-in list
  // for the game's mode, or where the game has a SWITCHES lump, none of it.
  long long deadSwitches = 0;
};

// Compares every level of before with the level of the same name in after,
// which is the WAD after a run in place or the PWAD of a run with -o; the
// game's mode is read from the levels of before's game (its IWAD's where
// it has one). Only DOOM's map format is read. Throws std::runtime_error
// for a level whose SIDEDEFS changed its size.
WallLies CountWallLies(GameTextures& before, OpenWad& after);

}  // namespace kv::tools

#endif  // KVELLAN6_TOOLS_WALL_LIES_H_
