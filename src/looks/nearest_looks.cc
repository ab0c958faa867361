// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/nearest_looks.h"

#include <algorithm>
#include <utility>

namespace kv {

std::vector<std::size_t> NearestLooks(
    const Look& own, std::span<const std::optional<Look>> members,
    std::size_t count) {
  std::vector<std::pair<double, std::size_t>> byDistance;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i]) byDistance.emplace_back(LookDistance(own, *members[i]), i);
  }
  const std::size_t n = std::min(count, byDistance.size());
  // Pairs compare by distance, then by index: the earlier member wins a tie.
  std::partial_sort(byDistance.begin(), byDistance.begin() + n,
                    byDistance.end());
  std::vector<std::size_t> nearest;
  for (std::size_t i = 0; i < n; ++i) nearest.push_back(byDistance[i].second);
  return nearest;
}

}  // namespace kv
