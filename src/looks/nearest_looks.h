// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_LOOKS_NEAREST_LOOKS_H_
#define KVELLAN6_LOOKS_NEAREST_LOOKS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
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
// whatever it may not be given. It measures the distance to every member.
std::vector<std::size_t> NearestLooks(
    const Look& own, std::span<const std::optional<Look>> members,
    std::size_t count = kSameLookChoices);

// How many of a group's members nearest a look tell how near the group
// lies: one look-alike alone may be an odd member, and a group's mean look
// is that of none of its members.
inline constexpr std::size_t kGroupNearestMembers = 3;

// Of groups, each the looks of its members, the index of the one whose
// kGroupNearestMembers members nearest to look lie nearest on the mean, an
// earlier group winning a tie; nothing where no group has a member. A wall
// or a flat joins the group this names.
std::optional<std::size_t> NearestGroup(
    const Look& look, std::span<const std::vector<Look>> groups);

// The looks of a group's members, arranged once so that the nearest to any
// look are found among thousands by measuring only those that lie near it:
// a group of every texture of a megawad asks it for each of its members.
// The members that share one look stand as one point (a list may hold many
// textures of one colour); the others are split in a tree by the look's
// four numbers, each part knowing the box its looks lie in, so that a part
// whose box lies farther than the nearest found so far is passed over.
class NearestLookIndex {
 public:
  // Holds what it needs of the looks: members need not outlive it.
  explicit NearestLookIndex(std::span<const std::optional<Look>> members);

  // What NearestLooks(own, members, count) gives with the member at
  // excluded left out (none where excluded is past the members): the same
  // indices, in the same order, ties and all.
  std::vector<std::size_t> Nearest(const Look& own, std::size_t excluded,
                                   std::size_t count = kSameLookChoices) const;

 private:
  // One look and the members that show it, from first, in order.
  struct Point {
    std::array<double, 4> at;
    std::uint32_t first;
    std::uint32_t count;
  };
  // A part of the points, [begin, end), in the box [low, high]; its two
  // halves, or none for a leaf.
  struct Node {
    std::array<double, 4> low;
    std::array<double, 4> high;
    std::size_t begin;
    std::size_t end;
    std::size_t halves[2];
  };
  class Search;

  std::size_t Build(std::size_t begin, std::size_t end);

  std::vector<Point> points_;
  // The members of each point, point by point.
  std::vector<std::uint32_t> byPoint_;
  std::vector<Node> nodes_;
};

}  // namespace kv

#endif  // KVELLAN6_LOOKS_NEAREST_LOOKS_H_
