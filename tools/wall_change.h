// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TOOLS_WALL_CHANGE_H_
#define KVELLAN6_TOOLS_WALL_CHANGE_H_

#include <cstddef>
#include <vector>

#include "game_files.h"

namespace kv::tools {

// What a run did to the texture fields of the levels that both the WAD
// before it and the file after it hold.
struct WallChange {
  long long fields = 0;   // non-empty texture fields before the run
  long long changed = 0;  // of them, those that hold another name after it
  // Of the changed, those whose old or new texture has no look.
  long long withoutLook = 0;
  // For each other changed field, the colour distance between the mean
  // colours of its old and new texture, and their look distance.
  std::vector<double> colourDistances;
  std::vector<double> lookDistances;
};

// Compares every level of before with the level of the same name in after,
// which is the WAD after a run in place or the PWAD of a run with -o.
// Throws std::runtime_error for a level whose SIDEDEFS changed its size.
WallChange MeasureWallChange(GameTextures& before, OpenWad& after);

// The middle value, or the mean of the middle two; 0 for none.
double Median(std::vector<double> values);

}  // namespace kv::tools

#endif  // KVELLAN6_TOOLS_WALL_CHANGE_H_
