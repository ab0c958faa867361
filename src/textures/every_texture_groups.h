// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_EVERY_TEXTURE_GROUPS_H_
#define KVELLAN6_TEXTURES_EVERY_TEXTURE_GROUPS_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/animation_lumps.h"
#include "game/game_mode.h"
#include "looks/look.h"
#include "looks/texture_looks.h"
#include "textures/texture_list.h"
#include "textures/wall_kind.h"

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
  kWithoutLook,     // not composed, so what it shows cannot be told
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
  // What each texture tells a player, by texture number: whether it shows
  // through, read from its composed texture (for one that cannot be
  // composed, from its name), whether it lies in an animated range, and the
  // cue of its name.
  std::vector<WallKind> kinds;
  // Whether each texture may be drawn as a substitute: a table name or a
  // grouped texture, not texture 0 nor one that burns or flows, and a
  // switch only where it turns in the game being played: its other half in
  // the list, neither half with holes or uncomposed, and both in the
  // engines' own switch list for the game's mode and, where the game has a
  // SWITCHES lump, in the lump for that mode too.
  std::vector<bool> drawable;
};

// Places every texture of the list, named by number in names (upper case,
// NUL-filled to 8, as the game compares them), from what it does in the
// game:
// - a texture inside an animated range, the engines' own or one of the
//   ANIMATED lump, stays, so that no wall starts to burn or flow, and so
//   do a sky, whose name holds "SKY", and a texture that cannot be
//   composed, whose holes cannot be told;
// - a switch, SW1xxx or SW2xxx whose other half is in the list, or a pair
//   of the SWITCHES lump, joins the switches;
// - by the stems that the groups' own names use, "BIGDOOR..." joins the big
//   doors; "DOORRED...", "DOORYEL..." and "DOORBLU..." the key doors;
//   "DOORST..." and "DOORTR..." the door tracks; any other name holding
//   "DOOR" the doors; one holding "LITE" the lights; "STEP..." the steps;
// - a wall with holes, a grate, a fence or a web, joins the detail walls,
//   where the table's grates stand, so that one may become any other;
// - every other texture is a wall and joins the wall group (the tech,
//   plain or detail walls) whose members look most like it: whose three
//   nearest looks lie nearest on the mean.
// Table names keep their groups, wherever the rules would put them. The
// mode is that of the game being played, which decides which switches turn.
EveryTextureGroups GroupEveryTexture(std::span<const std::string> names,
                                     std::span<const TextureLook> looks,
                                     const GameAnimations& animations,
                                     GameMode mode);

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_EVERY_TEXTURE_GROUPS_H_
