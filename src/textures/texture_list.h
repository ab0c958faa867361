// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_TEXTURE_LIST_H_
#define KVELLAN6_TEXTURES_TEXTURE_LIST_H_

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

#include "wad/sidedef_record.h"

namespace kv {

// The built-in wall-texture names of DOOM, ordered so that names that may
// stand in for each other lie in consecutive runs. Three names repeat (slots
// 16/17, 19/20/21 and 131/132); the repeats weigh the draw and are part of
// the table.
inline constexpr int kTextureCount = 212;
extern const std::array<std::string_view, kTextureCount> textureList;

// The table of texture names by slot, 0 to 211, each as the WAD stores it:
// 8 bytes, filled with NULs.
using TextureNames = std::array<std::string, kTextureCount>;

// The ten groups, in the order in which the substitution table draws them;
// --keep numbers them from 1 in this order. The three wall groups are named
// after what most of their walls show: the tech base's panels (TEKWALL,
// STARTAN, STARG), plain surfaces (BROWN, GRAY, CEMENT, STONE, WOOD) and
// walls of detail (computers, crates, skin, gargoyles, faces).
enum class TextureGroupId {
  kSwitches,
  kBigDoors,
  kDoors,
  kKeyDoors,
  kDoorTracks,
  kTechWalls,
  kLights,
  kSteps,
  kPlainWalls,
  kDetailWalls,
};

// A group: the inclusive range of slots whose names substitute for each
// other, and its short name, as --keep takes it.
struct TextureGroup {
  TextureGroupId id;
  int first;
  int last;
  std::string_view name;
};

// The original tool's ranges.
// Kept from the original (compute3): the detail walls begin at slot 143,
// the last slot of the plain walls, and end at slot 210, so "COMPUTE3"
// belongs to both groups, and the second one's draw gives its substitute.
// Kept from the original (sladskul): "SLADSKUL" (slot 211) belongs to no
// group, so it is never replaced or drawn.
inline constexpr std::array<TextureGroup, 10> textureGroups{{
    {TextureGroupId::kSwitches, 0, 32, "switches"},    // "SW1...", "SW2..."
    {TextureGroupId::kBigDoors, 33, 39, "big-doors"},  // "BIGDOOR1" to 7
    {TextureGroupId::kDoors, 40, 44, "doors"},         // "DOOR1" to "ICKDOOR1"
    {TextureGroupId::kKeyDoors, 45, 50, "key-doors"},  // red, yellow, blue
    {TextureGroupId::kDoorTracks, 51, 52,
     "door-tracks"},  // "DOORSTOP", "DOORTRAK"
    {TextureGroupId::kTechWalls, 53, 79,
     "tech-walls"},                               // "TEKWALL1" to "SLADWALL"
    {TextureGroupId::kLights, 80, 90, "lights"},  // "LITE..."
    {TextureGroupId::kSteps, 91, 97, "steps"},    // "STEP..."
    {TextureGroupId::kPlainWalls, 98, 143,
     "plain-walls"},  // "BROWN1" to "COMPUTE3"
    {TextureGroupId::kDetailWalls, 143, 210,
     "detail-walls"},  // "COMPUTE3" to "WOODSKUL"
}};

// Each group stands at the place its id names.
static_assert([] {
  for (std::size_t g = 0; g < textureGroups.size(); ++g) {
    if (static_cast<std::size_t>(textureGroups[g].id) != g) return false;
  }
  return true;
}());

// A group's place in textureGroups, and its entry there.
constexpr std::size_t IndexOf(TextureGroupId id) {
  return static_cast<std::size_t>(id);
}
constexpr const TextureGroup& GroupOf(TextureGroupId id) {
  return textureGroups[IndexOf(id)];
}

// A set of the ten groups: bit g for textureGroups[g].
using TextureGroupSet = std::bitset<textureGroups.size()>;

// Whether the slot belongs to a group of the set; a slot that two groups
// share (COMPUTE3) belongs to each.
bool InAnyGroupOf(int slot, const TextureGroupSet& groups);

// The names of textureList, each filled with NULs to 8 bytes, slot by slot.
TextureNames LoadTextureNames();

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_TEXTURE_LIST_H_
