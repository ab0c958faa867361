// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/texture_list.h"

#include <cstddef>

namespace kv {

// Kept from the original (repeated-names): "SW1STONE" and "MARBLE2" stand
// here twice and "SW1VINE" three times, so they are drawn that much more
// often; a field that holds one gets the substitute of its first slot.
const std::array<std::string_view, kTextureCount> textureList{
    {// Slots 0 to 32: switches.
     "SW1CMT", "SW1COMM", "SW1COMP", "SW1DIRT", "SW1EXIT", "SW1GARG", "SW1GRAY",
     "SW1GRAY1", "SW1GSTON", "SW1HOT", "SW1LION", "SW1METAL", "SW1PIPE",
     "SW1SATYR", "SW1SLAD", "SW1STON1", "SW1STONE", "SW1STONE", "SW1STRTN",
     "SW1VINE", "SW1VINE", "SW1VINE", "SW1WOOD", "SW2BROWN", "SW2GARG",
     "SW2HOT", "SW2LION", "SW2SATYR", "SW1BLUE", "SW1BRCOM", "SW1BRN1",
     "SW1BRN2", "SW1BRNGN",
     // Slots 33 to 39: big doors.
     "BIGDOOR1", "BIGDOOR2", "BIGDOOR3", "BIGDOOR4", "BIGDOOR5", "BIGDOOR6",
     "BIGDOOR7",
     // Slots 40 to 44: doors.
     "DOOR1", "DOOR3", "DOORHI", "EXITDOOR", "ICKDOOR1",
     // Slots 45 to 50: key-coloured doors.
     "DOORRED", "DOORRED2", "DOORYEL", "DOORYEL2", "DOORBLU", "DOORBLU2",
     // Slots 51 and 52: door stops and tracks.
     "DOORSTOP", "DOORTRAK",
     // Slots 53 to 79: walls.
     "TEKWALL1", "TEKWALL2", "TEKWALL3", "TEKWALL4", "TEKWALL5", "ICKWALL1",
     "ICKWALL2", "ICKWALL3", "ICKWALL4", "ICKWALL6", "ICKWALL7", "REDWALL",
     "STARG1", "STARG2", "STARG3", "STARGR1", "STARGR2", "STARTAN1", "STARTAN3",
     "REDWALL1", "SUPPORT2", "SUPPORT3", "FIREWALL", "ASHWALL", "SKULWAL3",
     "SKULWALL", "SLADWALL",
     // Slots 80 to 90: lights.
     "LITE2", "LITE3", "LITE4", "LITE5", "LITE96", "LITEBLU1", "LITEBLU2",
     "LITEBLU3", "LITEBLU4", "LITEMET", "LITERED",
     // Slots 91 to 97: steps.
     "STEP1", "STEP2", "STEP3", "STEP4", "STEP5", "STEP6", "STEPLAD1",
     // Slots 98 to 143: walls; slot 143 opens the next group too.
     "BROWN1", "BROWN144", "BROWN96", "BROWNGRN", "BROWNHUG", "BROWNPIP",
     "COMP2", "GRAY1", "GRAY2", "GRAY4", "GRAY5", "GRAY7", "GRAYBIG", "WOOD1",
     "WOOD3", "WOOD4", "WOOD5", "PIPE1", "PIPE2", "PIPE4", "PIPE6", "CEMENT1",
     "CEMENT2", "CEMENT3", "CEMENT4", "CEMENT5", "CEMENT6", "STONE", "STONE2",
     "STONE3", "METAL", "METAL1", "MARBLE1", "MARBLE2", "MARBLE2", "MARBLE3",
     "SHAWN1", "SHAWN2", "SHAWN3", "SKIN2", "PLANET1", "PLAT1", "ROCKRED3",
     "COMPUTE1", "COMPUTE2", "COMPUTE3",
     // Slots 144 to 210: walls.
     "BROWNWEL", "COMPBLUE", "COMPOHSO", "COMPSPAN", "COMPSTA1", "COMPSTA2",
     "COMPTALL", "COMPTILE", "CRATE1", "CRATE2", "CRATELIT", "CRATWIDE",
     "FIREBLU2", "FIRELAVA", "FIREMAG3", "GRAYDANG", "GRAYPOIS", "GRAYTALL",
     "GRAYVINE", "GSTFONT1", "GSTFONT3", "AASTINKY", "BLODRIP1", "BROVINE",
     "BROVINE2", "GSTONE1", "GSTONE2", "GSTSATYR", "GSTVINE2", "MARBFAC3",
     "MARBFACE", "MARBLOD1", "MIDGRATE", "MIDVINE2", "SKINBORD", "SKINCUT",
     "SKINEDGE", "SKINFACE", "SKINLOW", "SKINMET1", "SKINMET2", "SKINSCAB",
     "SKINSYMB", "SKINTEK1", "SKINTEK2", "SKSNAKE1", "SKSNAKE2", "SKSPINE2",
     "SLADPOIS", "SLADRIP2", "SLADRIP3", "SP_DUDE1", "SP_DUDE2", "SP_DUDE3",
     "SP_DUDE4", "SP_DUDE5", "SP_DUDE6", "SP_FACE1", "SP_HOT1", "SP_ROCK1",
     "SP_ROCK2", "STARBR2", "STONGARG", "GSTGARG", "GSTLION", "WOODGARG",
     "WOODSKUL",
     // Slot 211: in no group.
     "SLADSKUL"}};

bool InAnyGroupOf(int slot, const TextureGroupSet& groups) {
  for (std::size_t g = 0; g < textureGroups.size(); ++g) {
    if (groups[g] && slot >= textureGroups[g].first &&
        slot <= textureGroups[g].last) {
      return true;
    }
  }
  return false;
}

// The original copied the list up to its end marker "-1" into slots 1 to
// 213 and filled each name to 8 bytes at every level's draw; slot 0, the
// marker's slot and an empty slot 214 matched no field that could change.
// The table now holds the names alone, counted from 0 and filled once.
TextureNames LoadTextureNames() {
  TextureNames sourceNames;
  for (std::size_t slot = 0; slot < textureList.size(); ++slot) {
    sourceNames[slot] = textureList[slot];
    sourceNames[slot].resize(kTextureNameWidth, '\0');
  }
  return sourceNames;
}

}  // namespace kv
