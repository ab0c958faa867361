// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/game_draw_rule.h"

#include <optional>

#include "base/fault.h"
#include "cli/command_line.h"
#include "game/game_mode.h"
#include "game/iwad_file.h"
#include "levels/level_lookup.h"

namespace kv {

GameDrawRules ReadGameDrawRules(WadFile& wad, const WadDirectory& directory,
                                FileSystem& files, const Options& options) {
  std::optional<IwadFile> iwad;
  if (options.iwad) {
    iwad.emplace(wad, directory, files, *options.iwad,
                 ShownPath(*options.iwad));
    iwad->RequireTexture1();
  }
  const GameLumps lumps =
      LumpsOverIwad(wad, directory, iwad ? &*iwad : nullptr);
  // The switches that turn are those of the game the WAD is played in: the
  // one --iwad names, or the WAD itself, as its levels tell.
  GameDrawRules rules{
      DrawRule::Read(DrawOptionsOf(options), lumps,
                     GameModeOf(iwad ? iwad->directory() : directory)),
      std::nullopt};
  if (options.flats) {
    rules.flats.emplace(FlatRule::Read(lumps, DrawOptionsOf(options).look));
    // Without the game's flats a map WAD's floors would be drawn among the
    // few it brings, or none, while the game's stayed.
    if (iwad ? !rules.flats->knowsFlats() : !rules.flats->wadHasFlats()) {
      throw UserFault(
          "FLATS NEEDS THE GAME'S FLATS OR AN IWAD",
          "FLATS NEEDS THE GAME'S FLATS OR AN IWAD: the WAD holds no flat "
          "between F_START and F_END",
          "--iwad FILE, naming the game the WAD is played in, gives its "
          "flats");
    }
  }
  if (iwad) iwad->Close();
  return rules;
}

bool MayDrawMissingNames(const DrawRule& rule, const WadDirectory& directory) {
  return !rule.knowsList() && LevelName(directory, 1).starts_with("MAP");
}

}  // namespace kv
