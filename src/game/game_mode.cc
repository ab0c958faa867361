// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/game_mode.h"

#include "levels/level_lookup.h"

namespace kv {

// Boils the ordinary and the UDMF levels of a directory down to three flags, then picks the mode
// from them.
GameMode GameModeOf(const WadDirectory& directory) {
  const LevelsInWad inWad = ListLevels(directory);
  bool episodes = false, pastWorldOne = false, maps = false;
  const auto note = [&](const NamedLevel& level) {
    if (level.kind == LevelKind::kMap) {
      maps = true;
    } else {
      episodes = true;
      pastWorldOne = pastWorldOne || level.number > kLevelsPerWorld;
    }
  };
  for (const NamedLevel& level : inWad.levels) note(level);
  for (const NamedLevel& level : inWad.udmfLevels) note(level);
  // ExMy levels are asked about first and outweigh MAPxx ones: E1M1 beside a MAPxx level gives
  // shareware, not commercial.
  if (episodes) {
    return pastWorldOne ? GameMode::kRegistered : GameMode::kShareware;
  }
  return maps ? GameMode::kCommercial : GameMode::kShareware;
}

}  // namespace kv
