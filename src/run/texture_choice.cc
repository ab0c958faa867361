// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/texture_choice.h"

#include <optional>

#include "run/command_line.h"
#include "wad/game_mode.h"
#include "wad/iwad_file.h"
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
  // The switches that turn are those of the game the WAD is played in: the
  // one --iwad names, or the WAD itself, as its levels tell.
  TextureChoice choice{
      DrawRule::Read(DrawOptionsOf(options),
                     LumpsOverIwad(wad, directory, iwad ? &*iwad : nullptr),
                     GameModeOf(iwad ? iwad->directory() : directory)),
      false};
  // A WAD of MAPxx levels without textures of its own is played over a
  // DOOM II game, which lacks some of the table's names.
  choice.mayDrawMissingNames =
      !choice.rule.knowsList() && LevelName(directory, 1).starts_with("MAP");
  if (iwad) iwad->Close();
  return choice;
}

}  // namespace kv
