// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/texture_choice.h"

#include <optional>

#include "cli/command_line.h"
#include "game/iwad_file.h"
#include "wad/level_lookup.h"

namespace kv {

TextureChoice ReadTextureChoice(WadFile& wad, const WadDirectory& directory,
                                FileSystem& files, const Options& options) {
  std::optional<IwadFile> iwad;
  if (options.iwad) {
    iwad.emplace(wad, directory, files, *options.iwad,
                 ShownPath(*options.iwad));
    iwad->RequireTexture1();
  }
  TextureChoice choice{
      DrawRule::Read(DrawOptionsOf(options),
                     LumpsOverIwad(wad, directory, iwad ? &*iwad : nullptr)),
      false};
  // A WAD of MAPxx levels without textures of its own is played over a
  // DOOM II game, which lacks some of the table's names.
  choice.mayDrawMissingNames =
      !choice.rule.knowsList() && LevelName(directory, 1).starts_with("MAP");
  if (iwad) iwad->Close();
  return choice;
}

}  // namespace kv
