// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/game_draw_rule.h"

#include <optional>

#include "cli/command_line.h"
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
  DrawRule rule =
      DrawRule::Read(DrawOptionsOf(options),
                     LumpsOverIwad(wad, directory, iwad ? &*iwad : nullptr));
  if (iwad) iwad->Close();
  return rule;
}

bool MayDrawMissingNames(const DrawRule& rule, const WadDirectory& directory) {
  return !rule.knowsList() && LevelName(directory, 1).starts_with("MAP");
}

}  // namespace kv
