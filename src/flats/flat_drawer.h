// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_FLATS_FLAT_DRAWER_H_
#define KVELLAN6_FLATS_FLAT_DRAWER_H_

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/clock.h"
#include "flats/flat_groups.h"
#include "flats/flat_list.h"
#include "game/game_flats.h"
#include "looks/look.h"
#include "textures/draw_rule.h"
#include "textures/name_lookup.h"
#include "textures/random_source.h"

namespace kv {

// The drawer of the floors and ceilings: every flat that joins a group, and
// for each the flat drawn for the level being rewritten, among the members
// of its group, or with --same-look among the kSameLookChoices of them
// whose looks lie nearest its own, as walls are drawn. A draw is re-seeded
// from the clock before every flat, and a draw that may not be given is
// drawn again, as the walls' are; the flats have a random source and a
// clock of their own, so that the walls' draws stay as they are.
class FlatDrawer {
 public:
  // The flats placed by groups, with their looks by number (ReadFlatLooks);
  // randomSource and clock must outlive the drawer.
  FlatDrawer(const GameFlats& flats, const FlatGroups& groups,
             std::span<const std::optional<Look>> looks, LookRule look,
             RandomSource& randomSource, Clock& clock);

  // The names of every flat that joins a group, as the lookup spreads them:
  // group by group, in the order of the flats' list.
  const std::vector<std::string>& names() const { return names_; }

  // Draws a fresh substitute for every flat, group by group. A flat that
  // may be given none of its group's (with --same-look, one without a look)
  // gets none.
  void DrawLevel();

  // Gives lookup, which spreads names(), what the walk writes for each: its
  // substitute, but for the flats of the kept groups, and those without
  // one, which it withholds. The kept groups are drawn all the same, so
  // that the draws stay those of a run that keeps none.
  void ShowTo(NameLookup& lookup, const FlatGroupSet& kept = {}) const;

  // Name by name, the substitutes drawn last; empty for none.
  const std::vector<std::string>& substitutes() const { return substitutes_; }

 private:
  std::size_t DrawAmong(const std::vector<bool>& candidates);

  std::vector<std::string> names_;
  std::vector<FlatGroupId> groupOf_;
  // Each group's names, by their place in names_, and for each the places
  // in its group of the flats it may be given.
  std::array<std::vector<std::size_t>, flatGroups.size()> members_;
  std::vector<std::vector<bool>> candidates_;
  std::vector<std::string> substitutes_;
  RandomSource& randomSource_;
  Clock& clock_;
};

}  // namespace kv

#endif  // KVELLAN6_FLATS_FLAT_DRAWER_H_
