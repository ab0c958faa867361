// SPDX-License-Identifier: GPL-2.0-or-later
#include "flats/flat_rule.h"

#include <algorithm>

#include "game/animation_lumps.h"
#include "looks/flat_looks.h"
#include "looks/nearest_looks.h"

namespace kv {

// Turns the placed flats into one run of names, with the group of each and the choices open to it.
// Read gathers the list, the looks and the animated ranges, and the constructor copies what it
// keeps, so the locals may go afterwards. Two numberings meet here: names_ counts across all
// groups, while candidates_ holds places within one group, which members_ leads back to names_.
FlatRule FlatRule::Read(const GameLumps& lumps, LookRule look) {
  const GameFlats flats(lumps);
  const std::vector<std::optional<Look>> looks = ReadFlatLooks(lumps, flats);
  return FlatRule(flats,
                  PlaceEveryFlat(flats, looks, AnimatedFlatRanges(lumps)),
                  looks, look);
}

FlatRule::FlatRule(const GameFlats& flats, const FlatGroups& groups,
                   std::span<const std::optional<Look>> looks, LookRule look)
    : wadHasFlats_(flats.wadHasFlats()), withoutLook_(groups.withoutLook) {
  std::array<std::vector<std::optional<Look>>, flatGroups.size()> groupLooks;
  for (std::size_t number = 0; number < flats.list().size(); ++number) {
    knowsFlats_ = knowsFlats_ || flats.IsShown(number);
  }
  // One pass over the list for each group keeps a group's names together. After a group of 2
  // names, a group of 3 has members_ 2, 3 and 4 for its places 0, 1 and 2.
  for (std::size_t g = 0; g < flatGroups.size(); ++g) {
    for (std::size_t number = 0; number < flats.list().size(); ++number) {
      const FlatPlace& place = groups.places[number];
      if (place.role != FlatRole::kGrouped || IndexOf(place.group) != g) {
        continue;
      }
      members_[g].push_back(names_.size());
      names_.push_back(flats.list()[number].name);
      groupOf_.push_back(place.group);
      groupLooks[g].push_back(looks[number]);
    }
  }
  candidates_.resize(names_.size());
  for (std::size_t g = 0; g < flatGroups.size(); ++g) {
    const std::vector<std::optional<Look>>& memberLooks = groupLooks[g];
    for (std::size_t place = 0; place < members_[g].size(); ++place) {
      std::vector<std::size_t>& may = candidates_[members_[g][place]];
      if (look == LookRule::kAnyLook) {
        // The flat's own place is among these.
        for (std::size_t other = 0; other < members_[g].size(); ++other) {
          may.push_back(other);
        }
        continue;
      }
      // Its own is left out where another flat has a look, as a wall's
      // is; with none, its own.
      if (!memberLooks[place]) continue;
      // Blanked, not erased: erasing would shift every later place.
      std::vector<std::optional<Look>> others = memberLooks;
      others[place].reset();
      may = NearestLooks(*memberLooks[place], others);
      // CandidatesOf promises the group's order, not the order of nearness.
      std::sort(may.begin(), may.end());
      if (may.empty()) may.push_back(place);
    }
  }
}

}  // namespace kv
