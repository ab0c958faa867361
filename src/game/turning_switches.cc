// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/turning_switches.h"

#include <array>
#include <utility>

#include "wad/lump_name.h"

namespace kv {
namespace {

// The engines' own switches, by the stem their SW1 and SW2 halves share,
// each with the first mode that turns it: chocolate-doom's list, which
// Boom's ports keep for a game without a SWITCHES lump.
constexpr std::array<std::pair<std::string_view, GameMode>, 40>
    kBuiltInSwitches{{
        {"BRCOM", GameMode::kShareware},  {"BRN1", GameMode::kShareware},
        {"BRN2", GameMode::kShareware},   {"BRNGN", GameMode::kShareware},
        {"BROWN", GameMode::kShareware},  {"COMM", GameMode::kShareware},
        {"COMP", GameMode::kShareware},   {"DIRT", GameMode::kShareware},
        {"EXIT", GameMode::kShareware},   {"GRAY", GameMode::kShareware},
        {"GRAY1", GameMode::kShareware},  {"METAL", GameMode::kShareware},
        {"PIPE", GameMode::kShareware},   {"SLAD", GameMode::kShareware},
        {"STARG", GameMode::kShareware},  {"STON1", GameMode::kShareware},
        {"STON2", GameMode::kShareware},  {"STONE", GameMode::kShareware},
        {"STRTN", GameMode::kShareware},  {"BLUE", GameMode::kRegistered},
        {"CMT", GameMode::kRegistered},   {"GARG", GameMode::kRegistered},
        {"GSTON", GameMode::kRegistered}, {"HOT", GameMode::kRegistered},
        {"LION", GameMode::kRegistered},  {"SATYR", GameMode::kRegistered},
        {"SKIN", GameMode::kRegistered},  {"VINE", GameMode::kRegistered},
        {"WOOD", GameMode::kRegistered},  {"PANEL", GameMode::kCommercial},
        {"ROCK", GameMode::kCommercial},  {"MET2", GameMode::kCommercial},
        {"WDMET", GameMode::kCommercial}, {"BRIK", GameMode::kCommercial},
        {"MOD1", GameMode::kCommercial},  {"ZIM", GameMode::kCommercial},
        {"STON6", GameMode::kCommercial}, {"TEK", GameMode::kCommercial},
        {"MARB", GameMode::kCommercial},  {"SKULL", GameMode::kCommercial},
    }};

}  // namespace

// Fills two sets of names, each filtered by mode, which Listed then intersects. The engines' own
// list always goes into the first; the second exists only where a lump was given.
TurningSwitches::TurningSwitches(
    GameMode mode, const std::optional<std::vector<SwitchPair>>& lump) {
  for (const auto& [stem, first] : kBuiltInSwitches) {
    // The comparison relies on GameMode's enumerators standing in order of reach. A kRegistered
    // game keeps BLUE, whose first mode equals its own, and passes over a stem whose first mode
    // compares greater.
    if (first > mode) continue;
    for (const std::string_view half : {"SW1", "SW2"}) {
      // Each stem yields two names: BRN1 gives SW1BRN1 and SW2BRN1. No stem is longer than five
      // letters, so with its half's three it fits the eight of a texture name.
      builtIn_.insert(TextureNameOf(std::string(half).append(stem)));
    }
  }
  if (!lump) return;
  // The set is made before the loop, so a lump whose pairs are all passed over, or that has none,
  // leaves an empty set and Listed refuses every name. Without a lump the optional stays empty and
  // the built-in set decides alone.
  lump_.emplace();
  for (const SwitchPair& pair : *lump) {
    // Here the mode's numeric value is the bound, so renumbering GameMode would change which pairs
    // count.
    if (pair.episode > static_cast<int>(mode)) continue;
    // Both names go in as the pair holds them, so they match only if already in the form that
    // Listed is asked with.
    lump_->insert(pair.off);
    lump_->insert(pair.on);
  }
}

bool TurningSwitches::Listed(std::string_view name) const {
  const std::string key(name);
  return builtIn_.contains(key) && (!lump_ || lump_->contains(key));
}

}  // namespace kv
