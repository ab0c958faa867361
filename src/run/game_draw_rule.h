// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_GAME_DRAW_RULE_H_
#define KVELLAN6_RUN_GAME_DRAW_RULE_H_

#include "cli/options.h"
#include "textures/draw_rule.h"
#include "wad/file_system.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {

// What a run may draw, read once, before anything is written, from the
// texture list that counts: the WAD's own, or with --iwad the game's where
// the WAD has none; with --every-texture or --same-look, with the look of
// each of its textures, composed from the patches the game finds. Throws
// the IWAD's faults (IwadFile, "NO TEXTURE1 IN IWAD") and what
// DrawRule::Read throws.
DrawRule ReadGameDrawRule(WadFile& wad, const WadDirectory& directory,
                          FileSystem& files, const Options& options);

// Whether the draw may give names that the WAD's game lacks: no texture
// list was known for a WAD of MAPxx levels, which is played over a DOOM II
// game that lacks some of the table's names.
bool MayDrawMissingNames(const DrawRule& rule, const WadDirectory& directory);

}  // namespace kv

#endif  // KVELLAN6_RUN_GAME_DRAW_RULE_H_
