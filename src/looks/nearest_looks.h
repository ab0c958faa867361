// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_LOOKS_NEAREST_LOOKS_H_
#define KVELLAN6_LOOKS_NEAREST_LOOKS_H_

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "looks/look.h"

namespace kv {

// How many look-alikes a slot draws among when substitutes must keep a
// room's look: as many as keep the median colour distance of a change well
// inside a third of a free draw's. Measured over the levels of the Freedoom
// WADs (tools/texture_survey), drawing among the table's names, the share
// is 0.29 in freedoom1.wad and 0.20 in freedoom2.wad with four look-alikes,
// 0.32 with five and 0.36 with six; among every texture, 0.15 with four.
// Two would swap each texture with the same one or two in every level.
inline constexpr std::size_t kSameLookChoices = 4;

// The indices into members of the count members nearest in look to own,
// nearest first, a tie going to the earlier member; fewer when fewer
// members have a look. The caller leaves out the slot's own texture and
// whatever it may not be given.
std::vector<std::size_t> NearestLooks(
    const Look& own, std::span<const std::optional<Look>> members,
    std::size_t count = kSameLookChoices);

}  // namespace kv

#endif  // KVELLAN6_LOOKS_NEAREST_LOOKS_H_
