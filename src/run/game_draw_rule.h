// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_GAME_DRAW_RULE_H_
#define KVELLAN6_RUN_GAME_DRAW_RULE_H_

#include <optional>

#include "cli/options.h"
#include "flats/flat_rule.h"
#include "textures/draw_rule.h"
#include "wad/file_system.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {

// What a run may draw, read once from the game, before anything is written:
// for the walls, and with --flats for the floors and ceilings too.
struct GameDrawRules {
  DrawRule walls;
  std::optional<FlatRule> flats;
};

// Reads the walls' rule from the texture list that counts: the WAD's own,
// or with --iwad the game's where the WAD has none; with --every-texture or
// --same-look, with the look of each of its textures, composed from the
// patches the game finds. With --flats, the flats the game finds, the
// WAD's over the IWAD's. Throws the IWAD's faults (IwadFile, "NO TEXTURE1
// IN IWAD"), what DrawRule::Read and FlatRule::Read throw, and
// UserFault("FLATS NEEDS THE GAME'S FLATS OR AN IWAD") for a
// run of --flats whose game shows no flat of its own: a map WAD's floors
// are the game's, which it is played over.
GameDrawRules ReadGameDrawRules(WadFile& wad, const WadDirectory& directory,
                                FileSystem& files, const Options& options);

// Whether the draw may give names that the WAD's game lacks: no texture
// list was known for a WAD of MAPxx levels, which is played over a DOOM II
// game that lacks some of the table's names.
bool MayDrawMissingNames(const DrawRule& rule, const WadDirectory& directory);

}  // namespace kv

#endif  // KVELLAN6_RUN_GAME_DRAW_RULE_H_
