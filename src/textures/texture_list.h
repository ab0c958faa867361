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

// An inclusive range of slots whose names substitute for each other.
struct TextureGroup {
  int first;
  int last;
};

// The ten groups, in the order in which the substitution table draws them:
// the original tool's ranges.
// Kept from the original (compute3): group 10 begins at slot 143, the last
// slot of group 9, and ends at slot 210, so "COMPUTE3" belongs to both
// groups, and the second one's draw gives its substitute.
// Kept from the original (sladskul): "SLADSKUL" (slot 211) belongs to no
// group, so it is never replaced or drawn.
inline constexpr std::array<TextureGroup, 10> textureGroups{{
    {0, 32},     // switches, "SW1..." and "SW2..."
    {33, 39},    // "BIGDOOR1" to "BIGDOOR7"
    {40, 44},    // doors, "DOOR1" to "ICKDOOR1"
    {45, 50},    // red, yellow and blue doors
    {51, 52},    // "DOORSTOP" and "DOORTRAK"
    {53, 79},    // walls, "TEKWALL1" to "SLADWALL"
    {80, 90},    // lights, "LITE..."
    {91, 97},    // steps, "STEP..."
    {98, 143},   // walls, "BROWN1" to "COMPUTE3"
    {143, 210},  // walls, "COMPUTE3" to "WOODSKUL"
}};

// Each group's short name, as --keep takes it, in the order of
// textureGroups. The three wall groups are named after what most of their
// walls show: the tech base's panels (TEKWALL, STARTAN, STARG), plain
// surfaces (BROWN, GRAY, CEMENT, STONE, WOOD) and walls of detail
// (computers, crates, skin, gargoyles, faces).
inline constexpr std::array<std::string_view, textureGroups.size()>
    textureGroupNames{"switches",    "big-doors",   "doors",  "key-doors",
                      "door-tracks", "tech-walls",  "lights", "steps",
                      "plain-walls", "detail-walls"};

// A set of the ten groups: bit g for textureGroups[g].
using TextureGroupSet = std::bitset<textureGroups.size()>;

// Whether the slot belongs to a group of the set; a slot that two groups
// share (COMPUTE3) belongs to each.
bool InAnyGroupOf(int slot, const TextureGroupSet& groups);

// The names of textureList, each filled with NULs to 8 bytes, slot by slot.
TextureNames LoadTextureNames();

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_TEXTURE_LIST_H_
