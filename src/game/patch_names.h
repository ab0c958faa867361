// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_PATCH_NAMES_H_
#define KVELLAN6_GAME_PATCH_NAMES_H_

#include <cstddef>
#include <string>
#include <vector>

#include "game/game_lumps.h"

namespace kv {

// A texture names its patches by number, and a texture's definition holds
// that number as a signed 16-bit one: no texture can name more patches.
inline constexpr std::size_t kMaxPatchNames = 32768;

// The names of a PNAMES lump by patch number, each as the game looks it up
// (upper case, NUL-filled to 8), the first kMaxPatchNames of them at most.
// Throws a UserFault of the file's damaged text ("WAD FILE IS DAMAGED") for
// a lump that reaches past the file or claims more names than it holds.
std::vector<std::string> ReadPatchNames(const GameLump& lump);

}  // namespace kv

#endif  // KVELLAN6_GAME_PATCH_NAMES_H_
