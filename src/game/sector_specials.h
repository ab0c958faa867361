// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_SECTOR_SPECIALS_H_
#define KVELLAN6_GAME_SECTOR_SPECIALS_H_

#include <cstdint>

namespace kv {

// Whether a sector of this special hurts a player who stands on its floor
// in some engine: DOOM's damaging specials (4, the strobe that hurts; 5;
// 7; 11, which ends the level; 16), which Boom's generalized specials keep
// in their low five bits; Boom's damage bits (5 and 6); and MBF21's bit
// 12, death at once. A floor that hurts tells the player so by its look.
constexpr bool SectorHurts(std::uint16_t special) {
  constexpr std::uint16_t kOldTypes = 0x1F;
  constexpr std::uint16_t kBoomDamage = 0x60;
  constexpr std::uint16_t kMbf21Death = 0x1000;
  const std::uint16_t type = special & kOldTypes;
  return type == 4 || type == 5 || type == 7 || type == 11 || type == 16 ||
         (special & kBoomDamage) != 0 || (special & kMbf21Death) != 0;
}

}  // namespace kv

#endif  // KVELLAN6_GAME_SECTOR_SPECIALS_H_
