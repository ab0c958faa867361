// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_FLATS_FLAT_LIST_H_
#define KVELLAN6_FLATS_FLAT_LIST_H_

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kv {

// The groups of flats, whose members are drawn for each other, by what a
// flat does in a room, as the walls' groups keep switches by switches and
// lights by lights: a lamp stays a lamp, a console's top or a crate's a
// top, a step's edge a step's, the outdoors' grass, earth and rock the
// outdoors', hell's flesh and marble hell's, and every built floor and
// ceiling, of metal, tile, stone or wood, another. --keep names them
// after the walls' groups, in this order.
enum class FlatGroupId {
  kLights,
  kTops,
  kSteps,
  kGround,
  kHell,
  kPlain,
};

struct FlatGroup {
  FlatGroupId id;
  // Its short name, as --keep takes it; none is a walls' group's name.
  std::string_view name;
};

inline constexpr std::array<FlatGroup, 6> flatGroups{{
    {FlatGroupId::kLights, "light-flats"},
    {FlatGroupId::kTops, "top-flats"},
    {FlatGroupId::kSteps, "step-flats"},
    {FlatGroupId::kGround, "ground-flats"},
    {FlatGroupId::kHell, "hell-flats"},
    {FlatGroupId::kPlain, "plain-flats"},
}};

constexpr std::size_t IndexOf(FlatGroupId id) {
  return static_cast<std::size_t>(id);
}

// A set of the groups: bit g for flatGroups[g].
using FlatGroupSet = std::bitset<flatGroups.size()>;

// Why a flat is never drawn and stays wherever it lies, for what it tells a
// player.
enum class FlatStay {
  kSky,     // the engines draw the sky where it lies
  kPad,     // a teleporter's pad, where the player is sent on
  kHazard,  // looks as if it burned or flowed, as lava rock does unmoving
  kBlank,   // a placeholder of one colour, a hole to the eye
};

// What the built-in table says of a flat: its group, or why it stays.
struct FlatListing {
  std::optional<FlatGroupId> group;
  std::optional<FlatStay> stay;
};

// The table's word on a flat's name as the game compares names (upper
// case, up to its first NUL): the flats of DOOM, DOOM II and the Freedoom
// games, the liquids apart, which stay as every animated flat does;
// nothing for a name of no such game.
std::optional<FlatListing> ListingOf(std::string_view name);

}  // namespace kv

#endif  // KVELLAN6_FLATS_FLAT_LIST_H_
