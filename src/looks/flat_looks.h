// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_LOOKS_FLAT_LOOKS_H_
#define KVELLAN6_LOOKS_FLAT_LOOKS_H_

#include <cstddef>
#include <optional>
#include <vector>

#include "game/game_flats.h"
#include "game/game_lumps.h"
#include "looks/look.h"

namespace kv {

// More flats than any game shows: those past it in the list are not read,
// so that a damaged directory that names the same 4 KiB a million times
// costs no more than this.
inline constexpr std::size_t kMaxFlatLooks = 1 << 15;

// The look of every flat the game shows (GameFlats::IsShown), by number in
// its list, from its 64 by 64 pixels in the first palette of PLAYPAL:
// nothing for an entry the game does not show, for one past kMaxFlatLooks
// flats, and for every one where there is no PLAYPAL. Throws a UserFault of
// the damaged text of the lump's file ("WAD FILE IS DAMAGED") for a
// damaged PLAYPAL and for a flat's lump that reaches past its file.
std::vector<std::optional<Look>> ReadFlatLooks(const GameLumps& lumps,
                                               const GameFlats& flats);

}  // namespace kv

#endif  // KVELLAN6_LOOKS_FLAT_LOOKS_H_
