// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_TURNING_SWITCHES_H_
#define KVELLAN6_GAME_TURNING_SWITCHES_H_

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "game/animation_lumps.h"
#include "game/game_mode.h"

namespace kv {

// The switch textures that the engines turn in the game being played.
// chocolate-doom turns those of its own list that the game's mode reaches;
// the engines that read a SWITCHES lump turn the lump's in its place, by
// the same rule. A switch drawn must turn in both.
class TurningSwitches {
 public:
  // lump: the pairs of the game's SWITCHES lump, nothing where it has none.
  TurningSwitches(GameMode mode,
                  const std::optional<std::vector<SwitchPair>>& lump);

  // Whether a texture of this name, upper case and NUL-filled to 8, is
  // either half of a pair of the engines' own list for the mode and, where
  // the game has a SWITCHES lump, of a pair of the lump for the mode.
  bool Listed(std::string_view name) const;

 private:
  std::unordered_set<std::string> builtIn_;
  std::optional<std::unordered_set<std::string>> lump_;
};

}  // namespace kv

#endif  // KVELLAN6_GAME_TURNING_SWITCHES_H_
