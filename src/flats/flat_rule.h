// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_FLATS_FLAT_RULE_H_
#define KVELLAN6_FLATS_FLAT_RULE_H_

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "flats/flat_groups.h"
#include "flats/flat_list.h"
#include "game/game_flats.h"
#include "game/game_lumps.h"
#include "looks/look.h"
#include "textures/draw_rule.h"

namespace kv {

// What the floors and ceilings may be given, decided once a run from the
// game's flats: every flat that joins a group (PlaceEveryFlat), and for
// each the members of its group that it may be given, all of them, or with
// --same-look the kSameLookChoices others whose looks lie nearest its own
// (its own where no other has a look, none where its own has none). A flat
// the game does not show is in no group, so no name the game lacks is ever
// drawn. Names are 8 bytes, upper case and filled with NULs.
class FlatRule {
 public:
  // Reads the game's flats, their looks and the ranges that animate, once.
  // Throws the damage of PLAYPAL, ANIMATED or a flat's lump ("WAD FILE IS
  // DAMAGED", "IWAD FILE IS DAMAGED").
  static FlatRule Read(const GameLumps& lumps, LookRule look);

  // The flats placed by groups, with their looks by number (ReadFlatLooks).
  FlatRule(const GameFlats& flats, const FlatGroups& groups,
           std::span<const std::optional<Look>> looks, LookRule look);

  // Whether the game shows any flat at all, and whether the WAD itself
  // holds one (GameFlats::wadHasFlats).
  bool knowsFlats() const { return knowsFlats_; }
  bool wadHasFlats() const { return wadHasFlats_; }

  // The names of every flat that joins a group, group by group, in the
  // order of the flats' list.
  const std::vector<std::string>& names() const { return names_; }
  // Each group's names, by their place in names().
  const std::vector<std::size_t>& MembersOf(FlatGroupId group) const {
    return members_[IndexOf(group)];
  }
  FlatGroupId GroupOf(std::size_t name) const { return groupOf_[name]; }
  // For a name, the places in its group of the members it may be given, in
  // the group's order; none where it may be given none.
  const std::vector<std::size_t>& CandidatesOf(std::size_t name) const {
    return candidates_[name];
  }

  // How many flats that would take part have no look to be placed by (no
  // PLAYPAL), for a note.
  std::size_t withoutLook() const { return withoutLook_; }

 private:
  bool knowsFlats_ = false;
  bool wadHasFlats_ = false;
  std::vector<std::string> names_;
  std::vector<FlatGroupId> groupOf_;
  std::array<std::vector<std::size_t>, flatGroups.size()> members_;
  std::vector<std::vector<std::size_t>> candidates_;
  std::size_t withoutLook_ = 0;
};

}  // namespace kv

#endif  // KVELLAN6_FLATS_FLAT_RULE_H_
