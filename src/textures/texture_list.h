#ifndef KVELLAN6_TEXTURES_TEXTURE_LIST_H_
#define KVELLAN6_TEXTURES_TEXTURE_LIST_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "wad/sidedef_record.h"

namespace kv {

// The built-in wall-texture names of DOOM, ordered so that names that may
// stand in for each other lie in consecutive runs, followed by the end marker
// "-1". Three names repeat (slots 17/18, 20/21/22 and 132/133); the repeats
// weigh the draw and are part of the table.
extern const std::array<std::string_view, 213> textureList;

// The end marker that closes textureList; it is loaded into slot 213 too.
inline constexpr std::string_view kEndMarker = "-1";

// A table of texture names indexed by slot, as the WAD lookup numbers them:
// slot 0 is never used, slots 1 to 214 are.
inline constexpr int kFirstSlot = 1;
inline constexpr int kLastSlot = 214;
using TextureNames = std::array<std::string, kLastSlot + 1>;

// An inclusive range of slots whose names substitute for each other.
struct TextureGroup {
  int first;
  int last;
};

// The ten groups, in the order in which the substitution table draws them.
// Group 10 begins at slot 144, the last slot of group 9, and ends at slot 211;
// the original tool's ranges, kept on purpose: "COMPUTE3" belongs to both
// groups and "SLADSKUL" (slot 212) to none, so it is never replaced or drawn.
inline constexpr std::array<TextureGroup, 10> textureGroups{{
    {1, 33},     // switches, "SW1..." and "SW2..."
    {34, 40},    // "BIGDOOR1" to "BIGDOOR7"
    {41, 45},    // doors, "DOOR1" to "ICKDOOR1"
    {46, 51},    // red, yellow and blue doors
    {52, 53},    // "DOORSTOP" and "DOORTRAK"
    {54, 80},    // walls, "TEKWALL1" to "SLADWALL"
    {81, 91},    // lights, "LITE..."
    {92, 98},    // steps, "STEP..."
    {99, 144},   // walls, "BROWN1" to "COMPUTE3"
    {144, 211},  // walls, "COMPUTE3" to "WOODSKUL"
}};

// Copies textureList into slots 1 to 213 of sourceNames, the end marker
// included. Slot 214 keeps whatever it held (the empty text in a fresh table).
void LoadTextureNames(TextureNames& sourceNames);

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_TEXTURE_LIST_H_
