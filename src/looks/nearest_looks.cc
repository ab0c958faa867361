// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/nearest_looks.h"

#include <algorithm>
#include <limits>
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

std::optional<std::size_t> NearestGroup(
    const Look& look, std::span<const std::vector<Look>> groups) {
  std::optional<std::size_t> nearest;
  double nearestDistance = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    std::vector<double> distances;
    for (const Look& member : groups[g]) {
      distances.push_back(LookDistance(look, member));
    }
    if (distances.empty()) continue;
    const std::size_t n = std::min(kGroupNearestMembers, distances.size());
    std::partial_sort(distances.begin(), distances.begin() + n,
                      distances.end());
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += distances[i];
    if (!nearest || sum / n < nearestDistance) {
      nearest = g;
      nearestDistance = sum / n;
    }
  }
  return nearest;
}

namespace {

// A part of this many points or fewer is measured point by point.
constexpr std::size_t kLeafPoints = 8;
constexpr std::size_t kNoNode = static_cast<std::size_t>(-1);

std::array<double, 4> NumbersOf(const Look& look) {
  return {look.mean.lightness, look.mean.a, look.mean.b, look.spread};
}

// The square of the plain distance in the four numbers: LookDistance's
// square, but for its roundings, found with no square root.
double SquaredDistance(const std::array<double, 4>& one,
                       const std::array<double, 4>& other) {
  double sum = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const double d = one[i] - other[i];
    sum += d * d;
  }
  return sum;
}

// The same to the nearest place of a box, 0 inside it; never more than
// SquaredDistance to a point in the box, each rounding going the same way.
double SquaredDistanceToBox(const std::array<double, 4>& at,
                            const std::array<double, 4>& low,
                            const std::array<double, 4>& high) {
  double sum = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    double d = 0;
    if (at[i] < low[i]) {
      d = low[i] - at[i];
    } else if (at[i] > high[i]) {
      d = at[i] - high[i];
    }
    sum += d * d;
  }
  return sum;
}

}  // namespace

NearestLookIndex::NearestLookIndex(
    std::span<const std::optional<Look>> members) {
  // Sorted as places, not as copies of the looks: a megawad's group holds
  // tens of thousands.
  std::vector<std::uint32_t> byLook;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i]) byLook.push_back(static_cast<std::uint32_t>(i));
  }
  // Members of one look side by side, each look's in the order of members.
  std::sort(byLook.begin(), byLook.end(),
            [members](std::uint32_t one, std::uint32_t other) {
              const std::array<double, 4> a = NumbersOf(*members[one]);
              const std::array<double, 4> b = NumbersOf(*members[other]);
              return a != b ? a < b : one < other;
            });
  points_.reserve(byLook.size());
  for (std::size_t i = 0; i < byLook.size(); ++i) {
    const std::array<double, 4> at = NumbersOf(*members[byLook[i]]);
    if (points_.empty() || points_.back().at != at) {
      points_.push_back({at, static_cast<std::uint32_t>(i), 0});
    }
    ++points_.back().count;
  }
  byPoint_ = std::move(byLook);
  // A tree of leaves of kLeafPoints points or fewer, halved each time.
  nodes_.reserve(4 * points_.size() / kLeafPoints + 1);
  if (!points_.empty()) Build(0, points_.size());
}

// Splits the points across the number in which they spread widest, at the
// middle one.
std::size_t NearestLookIndex::Build(std::size_t begin, std::size_t end) {
  const std::size_t index = nodes_.size();
  Node node{
      points_[begin].at, points_[begin].at, begin, end, {kNoNode, kNoNode}};
  for (std::size_t p = begin; p < end; ++p) {
    for (std::size_t i = 0; i < 4; ++i) {
      node.low[i] = std::min(node.low[i], points_[p].at[i]);
      node.high[i] = std::max(node.high[i], points_[p].at[i]);
    }
  }
  nodes_.push_back(node);
  if (end - begin <= kLeafPoints) return index;
  std::size_t widest = 0;
  for (std::size_t i = 1; i < 4; ++i) {
    if (node.high[i] - node.low[i] > node.high[widest] - node.low[widest]) {
      widest = i;
    }
  }
  const std::size_t middle = begin + (end - begin) / 2;
  std::nth_element(points_.begin() + static_cast<std::ptrdiff_t>(begin),
                   points_.begin() + static_cast<std::ptrdiff_t>(middle),
                   points_.begin() + static_cast<std::ptrdiff_t>(end),
                   [widest](const Point& a, const Point& b) {
                     return a.at[widest] < b.at[widest];
                   });
  const std::size_t lower = Build(begin, middle);
  const std::size_t upper = Build(middle, end);
  nodes_[index].halves[0] = lower;
  nodes_[index].halves[1] = upper;
  return index;
}

// One search of the tree. The squared distances find count members and
// how far the farthest of them lies; every member whose look lies about as
// far or nearer is kept, to be measured as NearestLooks measures it, so that
// two looks the squares would put in the other order, a rounding apart,
// come in the order NearestLooks gives them. A member the squares put
// clearly farther than count others is farther by LookDistance too, and so
// is every member of a part whose box lies that far.
class NearestLookIndex::Search {
 public:
  Search(const NearestLookIndex& index, const Look& own, std::size_t excluded,
         std::size_t count)
      : index_(index), at_(NumbersOf(own)), excluded_(excluded), count_(count) {
    nearest_.reserve(count);
  }

  // A member kept, with its squared distance and its point.
  struct Kept {
    double squared;
    std::uint32_t member;
    std::uint32_t point;
  };

  // The members kept; some farther than the last reach, which the caller
  // leaves out.
  const std::vector<Kept>& Near(std::size_t node) {
    Visit(node);
    return kept_;
  }

  double reach() const { return reach_; }

 private:
  void Visit(std::size_t node) {
    const Node& part = index_.nodes_[node];
    if (part.halves[0] == kNoNode) {
      for (std::size_t p = part.begin; p < part.end; ++p) Take(p);
      return;
    }
    double toHalf[2];
    for (std::size_t h = 0; h < 2; ++h) {
      const Node& half = index_.nodes_[part.halves[h]];
      toHalf[h] = SquaredDistanceToBox(at_, half.low, half.high);
    }
    const std::size_t nearer = toHalf[1] < toHalf[0] ? 1 : 0;
    for (const std::size_t h : {nearer, 1 - nearer}) {
      if (toHalf[h] <= reach_) Visit(part.halves[h]);
    }
  }

  void Take(std::size_t p) {
    const Point& point = index_.points_[p];
    const double distance = SquaredDistance(at_, point.at);
    if (distance > reach_) return;
    for (std::size_t m = 0; m < point.count; ++m) {
      const std::uint32_t member = index_.byPoint_[point.first + m];
      if (member == excluded_) continue;
      kept_.push_back({distance, member, static_cast<std::uint32_t>(p)});
      Narrow(distance);
    }
  }

  // The count nearest squared distances so far; once there are count, the
  // reach is the farthest of them and a little more.
  void Narrow(double distance) {
    if (nearest_.size() == count_) {
      if (distance >= nearest_.back()) return;
      nearest_.pop_back();
    }
    nearest_.insert(
        std::upper_bound(nearest_.begin(), nearest_.end(), distance), distance);
    if (nearest_.size() == count_) {
      reach_ = nearest_.back() * (1 + 1e-9) + 1e-12;
    }
  }

  const NearestLookIndex& index_;
  const std::array<double, 4> at_;
  const std::size_t excluded_;
  const std::size_t count_;
  std::vector<double> nearest_;
  double reach_ = std::numeric_limits<double>::infinity();
  std::vector<Kept> kept_;
};

std::vector<std::size_t> NearestLookIndex::Nearest(const Look& own,
                                                   std::size_t excluded,
                                                   std::size_t count) const {
  if (points_.empty() || count == 0) return {};
  Search search(*this, own, excluded, count);
  std::vector<std::pair<double, std::size_t>> byDistance;
  for (const Search::Kept& kept : search.Near(0)) {
    if (kept.squared > search.reach()) continue;
    // The look as the member's own: the same four numbers.
    const std::array<double, 4>& at = points_[kept.point].at;
    byDistance.emplace_back(
        LookDistance(own, Look{{at[0], at[1], at[2]}, at[3]}), kept.member);
  }
  const std::size_t n = std::min(count, byDistance.size());
  std::partial_sort(byDistance.begin(), byDistance.begin() + n,
                    byDistance.end());
  std::vector<std::size_t> nearest;
  nearest.reserve(n);
  for (std::size_t i = 0; i < n; ++i) nearest.push_back(byDistance[i].second);
  return nearest;
}

}  // namespace kv
