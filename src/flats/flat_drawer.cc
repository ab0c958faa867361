// SPDX-License-Identifier: GPL-2.0-or-later
#include "flats/flat_drawer.h"

namespace kv {

// Draws a substitute for each flat name of a level and passes the outcome to a lookup. DrawLevel
// fills substitutes_ and ShowTo reads it, so DrawLevel comes first for each level; before any draw
// the entries are empty and ShowTo withholds every name.
void FlatDrawer::DrawLevel() {
  for (const FlatGroup& group : flatGroups) {
    const std::vector<std::size_t>& members = rule_.MembersOf(group.id);
    for (const std::size_t name : members) {
      const std::vector<std::size_t>& candidates = rule_.CandidatesOf(name);
      if (candidates.empty()) {
        substitutes_[name].clear();
        continue;
      }
      randomSource_.ReseedFromClock(clock_);
      // Candidates are positions within the group's members, so the draw goes through members to
      // reach an index into names().
      substitutes_[name] = rule_.names()[members[DrawAmong(candidates)]];
    }
  }
}

// One of the places it may be given, each as likely, by one step of the
// random source.
std::size_t FlatDrawer::DrawAmong(const std::vector<std::size_t>& candidates) {
  const int count = static_cast<int>(candidates.size());
  return candidates[static_cast<std::size_t>(
      DrawnSlot(randomSource_.NextRandom(), count) - 1)];
}

void FlatDrawer::ShowTo(NameLookup& lookup, const FlatGroupSet& kept) const {
  const std::vector<std::string>& names = rule_.names();
  for (std::size_t name = 0; name < names.size(); ++name) {
    if (substitutes_[name].empty() || kept[IndexOf(rule_.GroupOf(name))]) {
      lookup.Withhold(names[name]);
    } else {
      lookup.Give(names[name], substitutes_[name].data());
    }
  }
}

}  // namespace kv
