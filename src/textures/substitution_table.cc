#include "textures/substitution_table.h"

#include <algorithm>
#include <cstring>

#include "base/fault.h"

namespace kv {

namespace {

constexpr int kLastGroupedSlot = 210;

std::array<std::uint64_t, kTextureCount> WordsOf(const TextureNames& names) {
  std::array<std::uint64_t, kTextureCount> words;
  for (int slot = 0; slot < kTextureCount; ++slot) {
    if (names[slot].size() != kTextureNameWidth) {
      throw Fault("a texture name of the table is not 8 bytes long");
    }
    words[slot] = NameHash::WordOf(names[slot].data());
  }
  return words;
}

}  // namespace

SubstitutionTable::SubstitutionTable(const TextureNames& sourceNames,
                                     RandomSource& randomSource, Clock& clock,
                                     const TextureGroupSet& kept)
    : sourceNames_(sourceNames),
      hash_(WordsOf(sourceNames)),
      walkBuckets_(hash_.bucketCount()),
      randomSource_(randomSource),
      clock_(clock) {
  drawable_.fill(true);
  for (std::size_t bucket = 0; bucket < walkBuckets_.size(); ++bucket) {
    walkBuckets_[bucket] = {NameHash::WordOutside(bucket), {}};
  }
  // Two names fall into one bucket only where they are the same name, so
  // the first slot to reach a bucket is the first of its name.
  std::vector<bool> reached(walkBuckets_.size(), false);
  for (int slot = 0; slot < kTextureCount; ++slot) {
    const std::size_t bucket =
        hash_.BucketOf(NameHash::WordOf(sourceNames_[slot].data()));
    firstOfItsName_[slot] = !reached[bucket];
    reached[bucket] = true;
    kept_[slot] = InAnyGroupOf(slot, kept);
  }
}

std::optional<int> SubstitutionTable::FindFirstSlot(
    std::string_view field) const {
  const auto found = std::find(sourceNames_.begin(), sourceNames_.end(), field);
  if (found == sourceNames_.end()) return std::nullopt;
  return static_cast<int>(found - sourceNames_.begin());
}

void SubstitutionTable::BuildSubstitutionTable() {
  for (const TextureGroup& group : textureGroups) {
    ShuffleGroup(group.first, group.last);
  }
}

void SubstitutionTable::ShuffleGroup(int first, int last) {
  if (first < 0 || first > last || last > kLastGroupedSlot) {
    throw Fault("texture group out of range");
  }
  for (int slot = first; slot <= last; ++slot) {
    if (!HasChoice(first, last, slot)) {
      // Every draw would be rejected; leaving the slot empty means that the
      // walk writes nothing for it.
      substituteNames_[slot].clear();
    } else {
      // Kept from the original (reseed): the draw is re-seeded from the time
      // of day before every name, so runs in the same hundredth of a second
      // draw alike.
      randomSource_.ReseedFromClock(clock_);
      substituteNames_[slot] = sourceNames_[DrawSlot(first, last, slot)];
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
  const std::size_t bucket = hash_.BucketOf(name);
  const std::string& substitute = substituteNames_[slot];
  if (substitute.empty() || kept_[slot]) {
    walkBuckets_[bucket].name = NameHash::WordOutside(bucket);
    return;
  }
  walkBuckets_[bucket].name = name;
  std::memcpy(walkBuckets_[bucket].substitute.data(), substitute.data(),
              kTextureNameWidth);
}

void SubstitutionTable::MarkDrawableNames(const TextureFilter& isDrawable,
                                          const TextureSizeOf& sizeOf) {
  sameSize_ = static_cast<bool>(sizeOf);
  for (int slot = 0; slot < kTextureCount; ++slot) {
    drawable_[slot] = !isDrawable || isDrawable(sourceNames_[slot]);
    sizes_[slot] = sizeOf ? sizeOf(sourceNames_[slot]) : std::nullopt;
  }
}

bool SubstitutionTable::HasChoice(int first, int last, int slot) const {
  for (int r = first; r <= last; ++r) {
    if (MayGive(slot, r)) return true;
  }
  return false;
}

int SubstitutionTable::DrawSlot(int first, int last, int slot) {
  // The original numbered the slots from 1, drew over 1 to last + 1 and
  // rejected what fell below the group, without re-seeding, 26.5 draws a
  // slot on average for the door stops; drawn the same way here, since
  // every later draw depends on how many this took. A name that may not be
  // given is rejected in the same way.
  for (;;) {
    const int r = DrawnSlot(randomSource_.NextRandom(), last + 1) - 1;
    if (r >= first && r <= last && MayGive(slot, r)) return r;
  }
}

}  // namespace kv
