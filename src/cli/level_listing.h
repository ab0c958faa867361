// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_LEVEL_LISTING_H_
#define KVELLAN6_CLI_LEVEL_LISTING_H_

#include <string>

#include "wad/wad_directory.h"

namespace kv {

// What --list prints of a WAD: its levels in the order a run takes them,
// one a line, four fields joined by tabs, for a reader, cut(1) or a
// completion:
//   E1M1	DOOM	2718	TEXTURE1
//   MAP01	UDMF	-	-
// the level's name; how its map is stored (DOOM, Hexen or UDMF); how many
// texture fields its SIDEDEFS holds, three a side definition, or "-" where
// it has none, as a UDMF level, whose walls are text the run never
// rewrites; and TEXTURE1 where the WAD has its own texture list, the one a
// run draws from, or "-" where it takes the game's (--iwad).
std::string LevelListingText(const WadDirectory& directory);

}  // namespace kv

#endif  // KVELLAN6_CLI_LEVEL_LISTING_H_
