// SPDX-License-Identifier: GPL-2.0-or-later
#include "flats/flat_drawer.h"

#include <algorithm>

#include "looks/nearest_looks.h"

namespace kv {

FlatDrawer::FlatDrawer(const GameFlats& flats, const FlatGroups& groups,
                       std::span<const std::optional<Look>> looks,
                       LookRule look, RandomSource& randomSource, Clock& clock)
    : randomSource_(randomSource), clock_(clock) {
  std::array<std::vector<std::optional<Look>>, flatGroups.size()> groupLooks;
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
      std::vector<bool>& may = candidates_[members_[g][place]];
      if (look == LookRule::kAnyLook) {
        may.assign(members_[g].size(), true);
        continue;
      }
      // Its own is left out where another flat has a look, as a wall's
      // is; with none, its own.
      may.assign(members_[g].size(), false);
      if (!memberLooks[place]) continue;
      std::vector<std::optional<Look>> others = memberLooks;
      others[place].reset();
      const std::vector<std::size_t> nearest =
          NearestLooks(*memberLooks[place], others);
      for (const std::size_t other : nearest) may[other] = true;
      if (nearest.empty()) may[place] = true;
    }
  }
  substitutes_.resize(names_.size());
}

void FlatDrawer::DrawLevel() {
  for (std::size_t g = 0; g < flatGroups.size(); ++g) {
    for (const std::size_t name : members_[g]) {
      const std::vector<bool>& candidates = candidates_[name];
      if (std::find(candidates.begin(), candidates.end(), true) ==
          candidates.end()) {
        substitutes_[name].clear();
        continue;
      }
      randomSource_.ReseedFromClock(clock_);
      substitutes_[name] = names_[members_[g][DrawAmong(candidates)]];
    }
  }
}

// A place of the group, drawn until one that may be given comes up.
std::size_t FlatDrawer::DrawAmong(const std::vector<bool>& candidates) {
  const int count = static_cast<int>(candidates.size());
  for (;;) {
    const auto place = static_cast<std::size_t>(
        DrawnSlot(randomSource_.NextRandom(), count) - 1);
    if (candidates[place]) return place;
  }
}

void FlatDrawer::ShowTo(NameLookup& lookup, const FlatGroupSet& kept) const {
  for (std::size_t name = 0; name < names_.size(); ++name) {
    if (substitutes_[name].empty() || kept[IndexOf(groupOf_[name])]) {
      lookup.Withhold(names_[name]);
    } else {
      lookup.Give(names_[name], substitutes_[name].data());
    }
  }
}

}  // namespace kv
