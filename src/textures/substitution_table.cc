// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/substitution_table.h"

#include <algorithm>
#include <cstring>

#include "base/fault.h"

namespace kv {

namespace {

std::vector<std::string> NamesOf(const TextureNames& table,
                                 std::span<const JoiningName> joining) {
  std::vector<std::string> names(table.begin(), table.end());
  for (const JoiningName& name : joining) names.push_back(name.name);
  return names;
}

std::vector<std::uint64_t> WordsOf(const std::vector<std::string>& names) {
  std::vector<std::uint64_t> words;
  words.reserve(names.size());
  for (const std::string& name : names) {
    if (name.size() != kTextureNameWidth) {
      throw Fault("a texture name of the table is not 8 bytes long");
    }
    words.push_back(NameHash::WordOf(name.data()));
  }
  return words;
}

// The walk's lookup stays one multiply and one load wherever its buckets
// stay few, as for the table's own names; a list of thousands of textures
// takes the hash whose memory grows with the names alone.
std::variant<NameHash, DisplacedNameHash> HashOf(
    const std::vector<std::uint64_t>& words) {
  if (std::optional<NameHash> hash = NameHash::TryFor(words)) return *hash;
  return DisplacedNameHash(words);
}

}  // namespace

SubstitutionTable::SubstitutionTable(const TextureNames& sourceNames,
                                     RandomSource& randomSource, Clock& clock,
                                     const TextureGroupSet& kept,
                                     std::span<const JoiningName> joining,
                                     const DrawRule& rule)
    : sourceNames_(NamesOf(sourceNames, joining)),
      substituteNames_(sourceNames_.size()),
      hash_(HashOf(WordsOf(sourceNames_))),
      firstOfItsName_(sourceNames_.size()),
      kept_(sourceNames_.size()),
      randomSource_(randomSource),
      clock_(clock) {
  const std::size_t bucketCount =
      std::visit([](const auto& hash) { return hash.bucketCount(); }, hash_);
  walkBuckets_.resize(bucketCount);
  std::visit(
      [&](const auto& hash) {
        for (std::size_t bucket = 0; bucket < bucketCount; ++bucket) {
          walkBuckets_[bucket] = {hash.WordOutside(bucket), {}};
        }
      },
      hash_);
  // Two names fall into one bucket only where they are the same name, so
  // the first slot to reach a bucket is the first of its name.
  std::vector<int> reachedBy(bucketCount, -1);
  for (std::size_t slot = 0; slot < sourceNames_.size(); ++slot) {
    const std::uint64_t word = NameHash::WordOf(sourceNames_[slot].data());
    int& first = reachedBy[std::visit(
        [word](const auto& hash) { return hash.BucketOf(word); }, hash_)];
    firstOfItsName_[slot] = first < 0;
    if (first < 0) first = static_cast<int>(slot);
  }
  for (std::size_t g = 0; g < textureGroups.size(); ++g) {
    for (int slot = textureGroups[g].first; slot <= textureGroups[g].last;
         ++slot) {
      members_[g].push_back(slot);
    }
  }
  for (int slot = 0; slot < kTextureCount; ++slot) {
    kept_[slot] = InAnyGroupOf(slot, kept);
  }
  for (std::size_t i = 0; i < joining.size(); ++i) {
    const std::size_t g = joining[i].group;
    if (g >= textureGroups.size()) throw Fault("a name joins no group");
    const int slot = kTextureCount + static_cast<int>(i);
    members_[g].push_back(slot);
    kept_[slot] = kept[g];
  }
  FindChoices(rule);
}

std::optional<int> SubstitutionTable::FindFirstSlot(
    std::string_view field) const {
  const auto found = std::find(sourceNames_.begin(), sourceNames_.end(), field);
  if (found == sourceNames_.end()) return std::nullopt;
  return static_cast<int>(found - sourceNames_.begin());
}

FieldSubstitute SubstitutionTable::FindSubstitute(
    const std::uint8_t* field) const {
  return WithWalkLookup(
      [field](const auto& lookup) { return lookup.FindSubstitute(field); });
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
    ShowToWalk(slot);
  }
}

// The walk writes the substitute of a name's first slot, so only that slot
// fills the name's bucket.
// Mended (keep-groups): a kept slot's bucket stays empty, as that of a slot
// without a substitute does, so that its fields stay as they are while
// every draw is made as before; the original drew the key-coloured doors
// for each other, and a blue-key door could come out red.
void SubstitutionTable::ShowToWalk(int slot) {
  if (!firstOfItsName_[slot]) return;
  const std::uint64_t name = NameHash::WordOf(sourceNames_[slot].data());
  std::visit(
      [&](const auto& hash) {
        const std::size_t bucket = hash.BucketOf(name);
        const std::string& substitute = substituteNames_[slot];
        if (substitute.empty() || kept_[slot]) {
          walkBuckets_[bucket].name = hash.WordOutside(bucket);
          return;
        }
        walkBuckets_[bucket].name = name;
        std::memcpy(walkBuckets_[bucket].substitute.data(), substitute.data(),
                    kTextureNameWidth);
      },
      hash_);
}

// Asked once a run, so that a draw, which may be rejected a hundred times
// for a slot that keeps its look, tests a bit.
void SubstitutionTable::FindChoices(const DrawRule& rule) {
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
