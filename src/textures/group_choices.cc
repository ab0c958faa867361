// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/group_choices.h"

#include <algorithm>

namespace kv {

// Tests one pairing by binary search in the member's slice of look-alikes, which must therefore be
// in ascending order, or else by comparing classes.
bool GroupChoices::MayGive(std::size_t place, std::size_t other) const {
  if (byLook()) {
    const std::span<const std::uint32_t> alike = LookAlikesOf(place);
    return std::binary_search(alike.begin(), alike.end(),
                              static_cast<std::uint32_t>(other));
  }
  // Without the test for 0, a member with no class would match those never given.
  return wanted_[place] != 0 && given_[other] == wanted_[place];
}

std::span<const std::uint32_t> GroupChoices::LookAlikesOf(
    std::size_t place) const {
  // With ends 3 and 5, place 1 begins at 3 and holds 2 entries.
  const std::uint32_t begin = place == 0 ? 0 : lookAlikeEnds_[place - 1];
  return std::span<const std::uint32_t>(lookAlikes_)
      .subspan(begin, lookAlikeEnds_[place] - begin);
}

}  // namespace kv
