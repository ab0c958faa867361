// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_SUBSTITUTION_TABLE_H_
#define KVELLAN6_TEXTURES_SUBSTITUTION_TABLE_H_

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/clock.h"
#include "lookup/name_lookup.h"
#include "textures/draw_rule.h"
#include "textures/random_source.h"
#include "textures/texture_list.h"

namespace kv {

// The drawer: the texture names of the table, and of the textures that join
// its groups, and for each slot the substitute drawn for the level being
// rewritten. Slots 0 to 211 hold the table's names; the joining names
// follow, in the order given.
class SubstitutionTable {
 public:
  // sourceNames as LoadTextureNames gives them. The table draws from
  // randomSource, re-seeding it from clock before every slot; both must
  // outlive the table. A slot is given only a name that rule allows it; the
  // rule is asked once, since its answers hold for every level of a run.
  // Throws Fault for a name that is not 8 bytes long or a group that is
  // none of the ten.
  SubstitutionTable(const TextureNames& sourceNames, RandomSource& randomSource,
                    Clock& clock, std::span<const JoiningName> joining = {},
                    const DrawRule& rule = DrawRule());
  ~SubstitutionTable();

  // How the slots of a group are drawn: as the original drew, or among
  // each slot's look-alikes; chosen once a run by the rule.
  class GroupDraw;

  // Draws a fresh substitute for every slot of the ten groups, among the
  // names the rule allows it. A slot for which its group holds no name it
  // may be given gets no substitute.
  void BuildSubstitutionTable();

  // Gives lookup, which spreads sourceNames(), what the walk writes for
  // each name: the substitute of its first slot, the one the walk writes.
  // The slots of the kept groups, the joining names of those groups with
  // them, are drawn as every other, so that the draws stay those of a run
  // that keeps none, but the walk is given no substitute for them.
  void ShowTo(NameLookup& lookup, const TextureGroupSet& kept = {}) const;

  // Slot by slot, the table's names and then the joining ones.
  const std::vector<std::string>& sourceNames() const { return sourceNames_; }

  // The empty text for a slot without a substitute ("SLADSKUL"'s, and
  // slots that have not been drawn).
  const std::vector<std::string>& substituteNames() const {
    return substituteNames_;
  }

 private:
  friend struct SubstitutionTableTesting;

  // Draws the substitutes of the slots of textureGroups[group], first its
  // range of the table's slots and then the names that joined it, among
  // the names of that group.
  void ShuffleGroup(std::size_t group);
  void AskRule(const DrawRule& rule);
  // Whether the slot belongs to a group of the set.
  bool InAnyGroupOf(std::size_t slot, const TextureGroupSet& groups) const;

  std::vector<std::string> sourceNames_;
  std::vector<std::string> substituteNames_;
  // Each group's slots, by their place in the draw.
  std::array<std::vector<int>, textureGroups.size()> members_;
  // How each group's slots are drawn, from what the rule allows each.
  std::array<std::unique_ptr<GroupDraw>, textureGroups.size()> draws_;
  // Whether no earlier slot holds the slot's name.
  std::vector<bool> firstOfItsName_;
  // The group each joining name joined, slot by slot after the table's.
  std::vector<std::size_t> joinedGroup_;
  RandomSource& randomSource_;
  Clock& clock_;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_SUBSTITUTION_TABLE_H_
