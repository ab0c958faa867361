// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/substitution_table.h"

#include <unordered_set>

#include "base/fault.h"

namespace kv {

namespace {

std::vector<std::string> NamesOf(const TextureNames& table,
                                 std::span<const JoiningName> joining) {
  std::vector<std::string> names(table.begin(), table.end());
  for (const JoiningName& name : joining) names.push_back(name.name);
  return names;
}

}  // namespace

SubstitutionTable::SubstitutionTable(const TextureNames& sourceNames,
                                     RandomSource& randomSource, Clock& clock,
                                     std::span<const JoiningName> joining,
                                     const DrawRule& rule)
    : sourceNames_(NamesOf(sourceNames, joining)),
      substituteNames_(sourceNames_.size()),
      firstOfItsName_(sourceNames_.size()),
      randomSource_(randomSource),
      clock_(clock) {
  std::unordered_set<std::string> seen;
  for (std::size_t slot = 0; slot < sourceNames_.size(); ++slot) {
    if (sourceNames_[slot].size() != kTextureNameWidth) {
      throw Fault("a texture name of the table is not 8 bytes long");
    }
    firstOfItsName_[slot] = seen.insert(sourceNames_[slot]).second;
  }
  for (std::size_t g = 0; g < textureGroups.size(); ++g) {
    for (int slot = textureGroups[g].first; slot <= textureGroups[g].last;
         ++slot) {
      members_[g].push_back(slot);
    }
  }
  for (std::size_t i = 0; i < joining.size(); ++i) {
    const std::size_t g = IndexOf(joining[i].group);
    if (g >= textureGroups.size()) throw Fault("a name joins no group");
    members_[g].push_back(kTextureCount + static_cast<int>(i));
    joinedGroup_.push_back(g);
  }
  AskRule(rule);
}

void SubstitutionTable::BuildSubstitutionTable() {
  for (std::size_t group = 0; group < textureGroups.size(); ++group) {
    ShuffleGroup(group);
  }
}

void SubstitutionTable::ShuffleGroup(std::size_t group) {
  if (group >= textureGroups.size()) throw Fault("no such texture group");
  for (std::size_t place = 0; place < members_[group].size(); ++place) {
    const int slot = members_[group][place];
    if (!hasChoice_[group][place]) {
      // Every draw would be rejected; leaving the slot empty means that the
      // walk writes nothing for it.
      substituteNames_[slot].clear();
    } else {
      // Kept from the original (reseed): the draw is re-seeded from the time
      // of day before every name, so runs in the same hundredth of a second
      // draw alike.
      randomSource_.ReseedFromClock(clock_);
      substituteNames_[slot] = sourceNames_[DrawSlot(group, place)];
    }
  }
}

bool SubstitutionTable::InAnyGroupOf(std::size_t slot,
                                     const TextureGroupSet& groups) const {
  if (slot >= static_cast<std::size_t>(kTextureCount)) {
    return groups[joinedGroup_[slot - kTextureCount]];
  }
  return kv::InAnyGroupOf(static_cast<int>(slot), groups);
}

// The walk writes the substitute of a name's first slot, so only that slot
// speaks for the name.
// Mended (keep-groups): a kept slot's name is withheld from the walk, as
// that of a slot without a substitute is, so that its fields stay as they
// are while every draw is made as before; the original changed every
// group.
void SubstitutionTable::ShowTo(NameLookup& lookup,
                               const TextureGroupSet& kept) const {
  for (std::size_t slot = 0; slot < sourceNames_.size(); ++slot) {
    if (!firstOfItsName_[slot]) continue;
    const std::string& substitute = substituteNames_[slot];
    if (substitute.empty() || InAnyGroupOf(slot, kept)) {
      lookup.Withhold(sourceNames_[slot]);
    } else {
      lookup.Give(sourceNames_[slot], substitute.data());
    }
  }
}

// Asked once a run, so that a draw, which may be rejected a hundred times
// for a slot that keeps its look, tests a bit.
void SubstitutionTable::AskRule(const DrawRule& rule) {
  for (std::size_t g = 0; g < textureGroups.size(); ++g) {
    std::vector<std::string> members;
    for (const int slot : members_[g]) members.push_back(sourceNames_[slot]);
    mayGive_[g] = rule.CandidatesIn(members);
    hasChoice_[g].assign(members.size(), false);
    for (std::size_t place = 0; place < members.size(); ++place) {
      for (const bool may : mayGive_[g][place]) {
        hasChoice_[g][place] = hasChoice_[g][place] || may;
      }
    }
  }
}

int SubstitutionTable::DrawSlot(std::size_t group, std::size_t place) {
  // The original numbered the slots from 1, drew over 1 to last + 1 and
  // rejected what fell below the group, without re-seeding, 26.5 draws a
  // slot on average for the door stops; drawn the same way here, since
  // every later draw depends on how many this took. A name that may not be
  // given is rejected in the same way. The names that joined a group are
  // drawn as if they stood after its last slot.
  const std::vector<int>& members = members_[group];
  const std::vector<bool>& mayGive = mayGive_[group][place];
  const int first = textureGroups[group].first;
  const int last = first + static_cast<int>(members.size()) - 1;
  for (;;) {
    const int r = DrawnSlot(randomSource_.NextRandom(), last + 1) - 1;
    if (r >= first && mayGive[static_cast<std::size_t>(r - first)]) {
      return members[static_cast<std::size_t>(r - first)];
    }
  }
}

}  // namespace kv
