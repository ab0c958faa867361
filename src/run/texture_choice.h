// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_TEXTURE_CHOICE_H_
#define KVELLAN6_RUN_TEXTURE_CHOICE_H_

#include "cli/options.h"
#include "textures/draw_rule.h"
#include "wad/file_system.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {

// What a run may draw, read once, before anything is written, from the
// texture list that counts: the WAD's own, or with --iwad the game's where
// the WAD has none; with --every-texture or --same-look, with the look of
// each of its textures, composed from the patches the game finds.
struct TextureChoice {
  DrawRule rule;
  // No texture list was known for a WAD of MAPxx levels, whose game may
  // lack some of the table's names.
  bool mayDrawMissingNames = false;
};

// Throws the IWAD's faults (IwadFile, "NO TEXTURE1 IN IWAD") and what
// DrawRule::Read throws.
TextureChoice ReadTextureChoice(WadFile& wad, const WadDirectory& directory,
                                FileSystem& files, const Options& options);

}  // namespace kv

#endif  // KVELLAN6_RUN_TEXTURE_CHOICE_H_
