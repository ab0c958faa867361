// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/game_draw_rule.h"

#include <optional>

#include "cli/command_line.h"
#include "game/game_mode.h"
#include "game/iwad_file.h"
#include "wad/level_lookup.h"

namespace kv {

DrawRule ReadGameDrawRule(WadFile& wad, const WadDirectory& directory,
                          FileSystem& files, const Options& options) {
  std::optional<IwadFile> iwad;
  if (options.iwad) {
    iwad.emplace(wad, directory, files, *options.iwad,
                 ShownPath(*options.iwad));
    iwad->RequireTexture1();
  }
  // The switches that turn are those of the game the WAD is played in: the
  // one --iwad names, or the WAD itself, as its levels tell.
  DrawRule rule =
      DrawRule::Read(DrawOptionsOf(options),
                     LumpsOverIwad(wad, directory, iwad ? &*iwad : nullptr),
                     GameModeOf(iwad ? iwad->directory() : directory));
  if (iwad) iwad->Close();
  return rule;
}

bool MayDrawMissingNames(const DrawRule& rule, const WadDirectory& directory) {
  return !rule.knowsList() && LevelName(directory, 1).starts_with("MAP");
}

}  // namespace kv
