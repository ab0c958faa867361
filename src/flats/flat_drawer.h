// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_FLATS_FLAT_DRAWER_H_
#define KVELLAN6_FLATS_FLAT_DRAWER_H_

#include <cstddef>
#include <string>
#include <vector>

#include "base/clock.h"
#include "flats/flat_list.h"
#include "flats/flat_rule.h"
#include "lookup/name_lookup.h"
#include "textures/random_source.h"

namespace kv {

// The drawer of the floors and ceilings: for every flat of the rule the
// flat drawn for the level being rewritten, among those of its group the
// rule allows it, each as likely, by one step of the random source, which
// is re-seeded from the clock before every flat, as the walls' is; the
// flats have a random source and a clock of their own, so that the walls'
// draws stay as they are.
class FlatDrawer {
 public:
  // rule, randomSource and clock must outlive the drawer.
  FlatDrawer(const FlatRule& rule, RandomSource& randomSource, Clock& clock)
      : rule_(rule),
        substitutes_(rule.names().size()),
        randomSource_(randomSource),
        clock_(clock) {}

  // Draws a fresh substitute for every flat, group by group. A flat that
  // may be given none of its group's gets none.
  void DrawLevel();

  // Gives lookup, which spreads the rule's names, what the walk writes for
  // each: its substitute, but for the flats of the kept groups, and those
  // without one, which it withholds. The kept groups are drawn all the
  // same, so that the draws stay those of a run that keeps none.
  void ShowTo(NameLookup& lookup, const FlatGroupSet& kept = {}) const;

  // Name by name, as the rule orders them, the substitutes drawn last;
  // empty for none.
  const std::vector<std::string>& substitutes() const { return substitutes_; }

 private:
  std::size_t DrawAmong(const std::vector<std::size_t>& candidates);

  const FlatRule& rule_;
  std::vector<std::string> substitutes_;
  RandomSource& randomSource_;
  Clock& clock_;
};

}  // namespace kv

#endif  // KVELLAN6_FLATS_FLAT_DRAWER_H_
