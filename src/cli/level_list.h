// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_LEVEL_LIST_H_
#define KVELLAN6_CLI_LEVEL_LIST_H_

#include <string_view>
#include <vector>

#include "levels/level_lookup.h"

namespace kv {

// The levels a --levels LIST names. LIST is items joined by commas, each a
// level's name (E2M3, MAP15, in either case), two names of one kind joined
// by a dash for every level from the one to the other in play order
// (MAP05-MAP12, E1M9-E2M1), or "all" for every level the WAD holds.
struct LevelList {
  bool all = false;
  // The levels named, alone or in ranges, each once, in the order a run
  // takes them.
  std::vector<NamedLevel> named;
};

// Throws UsageFault for an empty item, a name that is no level's (MAP00,
// MAP100, E0M1, E1M0), a range whose ends are of two kinds (MAP05-E1M1) or
// one that runs backwards (MAP12-MAP05).
LevelList ParseLevelList(std::string_view list);

// Whether ParseLevelList takes the list.
bool NamesLevels(std::string_view list);

}  // namespace kv

#endif  // KVELLAN6_CLI_LEVEL_LIST_H_
