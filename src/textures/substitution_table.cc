// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/substitution_table.h"

#include <unordered_set>

#include "base/fault.h"

namespace kv {

// How the slots of one group are drawn: by the place in the group of the
// member each is given, from the random source, which the slot has just
// re-seeded; only for a slot that has a choice.
class SubstitutionTable::GroupDraw {
 public:
  explicit GroupDraw(GroupChoices choices) : choices_(std::move(choices)) {}
  virtual ~GroupDraw() = default;

  bool HasChoice(std::size_t place) const { return choices_.HasChoice(place); }
  virtual std::size_t Draw(std::size_t place,
                           RandomSource& randomSource) const = 0;

 protected:
  GroupChoices choices_;
};

namespace {

std::vector<std::string> NamesOf(const TextureNames& table,
                                 std::span<const JoiningName> joining) {
  std::vector<std::string> names(table.begin(), table.end());
  for (const JoiningName& name : joining) names.push_back(name.name);
  return names;
}

// The original numbered the slots from 1, drew over 1 to last + 1 and
// rejected what fell below the group, without re-seeding, 26.5 draws a slot
// on average for the door stops; drawn the same way here, since every later
// draw depends on how many this took. A name that may not be given is
// rejected in the same way: the draw is taken where the member it lands on
// is of the slot's class, one load from a table of every draw number and
// one compare. The names that joined a group are drawn as if they stood
// after its last slot.
class OriginalDraw : public SubstitutionTable::GroupDraw {
 public:
  OriginalDraw(GroupChoices choices, int first)
      : GroupDraw(std::move(choices)), first_(first) {
    const std::span<const std::uint32_t> given = choices_.givenClasses();
    // The draw numbers below the group's first slot are never taken.
    classOfDraw_.assign(static_cast<std::size_t>(first), 0);
    classOfDraw_.insert(classOfDraw_.end(), given.begin(), given.end());
  }

  std::size_t Draw(std::size_t place,
                   RandomSource& randomSource) const override {
    const std::uint32_t wanted = choices_.wantedClass(place);
    const int drawNumbers = static_cast<int>(classOfDraw_.size());
    for (;;) {
      const auto r = static_cast<std::size_t>(
          DrawnSlot(randomSource.NextRandom(), drawNumbers) - 1);
      if (classOfDraw_[r] == wanted)
        return r - static_cast<std::size_t>(first_);
    }
  }

 private:
  int first_;
  // The class of the member each draw number, from 0, lands on.
  std::vector<std::uint32_t> classOfDraw_;
};

// A slot that draws among its look-alikes takes one of them by one step of
// the random source, each as likely: a few among a group of thousands would
// be rejected thousands of times before one came up.
class LookAlikeDraw : public SubstitutionTable::GroupDraw {
 public:
  using GroupDraw::GroupDraw;

  std::size_t Draw(std::size_t place,
                   RandomSource& randomSource) const override {
    const std::span<const std::uint32_t> alike = choices_.LookAlikesOf(place);
    return alike[static_cast<std::size_t>(
        DrawnSlot(randomSource.NextRandom(), static_cast<int>(alike.size())) -
        1)];
  }
};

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
  const std::vector<int>& members = members_[group];
  const GroupDraw& draw = *draws_[group];
  for (std::size_t place = 0; place < members.size(); ++place) {
    const int slot = members[place];
    if (!draw.HasChoice(place)) {
      // Every draw would be rejected; leaving the slot empty means that the
      // walk writes nothing for it.
      substituteNames_[slot].clear();
    } else {
      // Kept from the original (reseed): the draw is re-seeded from the time
      // of day before every name, so runs in the same hundredth of a second
      // draw alike.
      randomSource_.ReseedFromClock(clock_);
      substituteNames_[slot] =
          sourceNames_[members[draw.Draw(place, randomSource_)]];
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
// for a slot that keeps its kind, asks a table.
void SubstitutionTable::AskRule(const DrawRule& rule) {
  for (std::size_t g = 0; g < textureGroups.size(); ++g) {
    std::vector<std::string> members;
    members.reserve(members_[g].size());
    for (const int slot : members_[g]) members.push_back(sourceNames_[slot]);
    GroupChoices choices = rule.ChoicesIn(members);
    if (choices.byLook()) {
      draws_[g] = std::make_unique<LookAlikeDraw>(std::move(choices));
    } else {
      draws_[g] = std::make_unique<OriginalDraw>(std::move(choices),
                                                 textureGroups[g].first);
    }
  }
}

SubstitutionTable::~SubstitutionTable() = default;

}  // namespace kv
