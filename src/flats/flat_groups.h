// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_FLATS_FLAT_GROUPS_H_
#define KVELLAN6_FLATS_FLAT_GROUPS_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "flats/flat_list.h"
#include "game/animation_lumps.h"
#include "game/game_flats.h"
#include "looks/look.h"

namespace kv {

// What becomes of an entry of the game's flats.
enum class FlatRole {
  kGrouped,      // joins FlatPlace::group, and is drawn for its members
  kStays,        // stays wherever it lies, for FlatPlace::stay
  kAnimated,     // inside an animated range: stays, so that no floor flows
  kWithoutLook,  // no name tells what it is, and no look either
  kNotShown,     // no flat the game shows: a marker, a lump of another
                 // size, or a name a later entry replaces
};

struct FlatPlace {
  FlatRole role = FlatRole::kNotShown;
  FlatGroupId group = FlatGroupId::kPlain;
  FlatStay stay = FlatStay::kSky;
};

// Every entry of the game's flats placed, by number in their list.
struct FlatGroups {
  std::vector<FlatPlace> places;
  // How many of the flats that would take part in the draw have no look to
  // place them by (no PLAYPAL), for a note.
  std::size_t withoutLook = 0;
};

// Places every entry of flats from what it shows in a room, its look
// (looks, by number, as ReadFlatLooks gives them) and the animated ranges
// (AnimatedFlatRanges):
// - an entry the game does not show takes no part;
// - a flat inside an animated range stays;
// - a flat of the built-in table joins its group, or stays where the table
//   says so: the sky, the pads, lava rock, the placeholders;
// - so does one whose name holds SKY (F_SKY2, which some engines draw as a
//   second sky), begins with GATE (a pad), or holds WATER, LAVA, NUKAGE,
//   SLIME, BLOOD or ACID (a liquid that no engine moves, which a map may
//   make hurt);
// - by its name's stems, one holding LITE, LIGHT or LAMP joins the lights;
//   STEP the steps; CONS, COMP or CRAT the tops; GRASS, ROCK, DIRT, SAND,
//   SNOW or MOSS the ground; SKIN, FLESH, GORE or SKULL hell;
// - any other flat, of a map's own, joins the group of floors and ceilings
//   (ground, hell or plain) whose members look most like it: whose three
//   nearest looks lie nearest on the mean. Never the lights, tops or
//   steps, whose work a look does not tell.
FlatGroups PlaceEveryFlat(const GameFlats& flats,
                          std::span<const std::optional<Look>> looks,
                          std::span<const AnimatedRange> animated);

}  // namespace kv

#endif  // KVELLAN6_FLATS_FLAT_GROUPS_H_
