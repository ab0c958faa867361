// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_EVERY_TEXTURE_GROUPS_H_
#define KVELLAN6_TEXTURES_EVERY_TEXTURE_GROUPS_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/animation_lumps.h"
#include "looks/look.h"
#include "looks/texture_looks.h"
#include "textures/texture_list.h"

namespace kv {

// What a texture of the list that counts becomes when every texture takes
// part in the draw.
enum class TextureRole {
  kTableName,       // a name of the built-in table: it keeps its groups
  kGrouped,         // joins the group of TexturePlace::group
  kFirstTexture,    // texture 0, which the engines take for "no texture"
  kAnimated,        // inside an animated range: stays, and is never drawn
  kSky,             // a sky picture, which the engines draw as the sky
  kUnpairedSwitch,  // a switch whose other half the list lacks
  kSeeThrough,      // one with holes, a grate or a fence, never a wall
  kWithoutLook,     // a wall with no look, so with no group to join
  kRepeated,        // a later definition of a name: the game never finds it
};

struct TexturePlace {
  TextureRole role = TextureRole::kWithoutLook;
  // The group it joins, for kGrouped.
  TextureGroupId group = TextureGroupId::kSwitches;
};

// Every texture of the list placed, by texture number.
struct EveryTextureGroups {
  std::vector<TexturePlace> places;
  // Each texture's other half as a switch, by texture number: the number of
  // the texture a wall shows once the switch is used (or before), -1 where
  // it is no switch.
  std::vector<int> switchPairOf;
  // Whether each texture may be drawn as a substitute: a table name or a
  // grouped texture, not texture 0, and in the switch group only with its
  // other half in the list, so that every drawn switch still turns.
  std::vector<bool> drawable;
};

// Places every texture of the list, named by number in names (upper case,
// NUL-filled to 8, as the game compares them), from what it does in the
// game:
// - a switch, SW1xxx or SW2xxx whose other half is in the list, or a pair
//   of the SWITCHES lump, joins the switches;
// - by the stems that the groups' own names use, "BIGDOOR..." joins the big
//   doors; "DOORRED...", "DOORYEL..." and "DOORBLU..." the key doors;
//   "DOORST..." and "DOORTR..." the door tracks; any other name holding
//   "DOOR" the doors; one holding "LITE" the lights; "STEP..." the steps;
// - a texture inside an animated range, the engines' own or one of the
//   ANIMATED lump, stays, so that no wall starts to burn or flow, and so
//   does a sky, whose name holds "SKY";
// - a texture with holes stays: drawn on a solid wall it would show
//   garbage, and a fence made solid would be a wall one walks through;
// - every other texture is a wall and joins the wall group (the tech,
//   plain or detail walls) whose members look most like it: whose three nearest
//   looks lie nearest on the mean.
// Table names keep their groups, wherever the rules would put them.
EveryTextureGroups GroupEveryTexture(std::span<const std::string> names,
                                     std::span<const TextureLook> looks,
                                     const GameAnimations& animations);

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_EVERY_TEXTURE_GROUPS_H_
