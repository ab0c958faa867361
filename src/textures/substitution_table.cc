#include "textures/substitution_table.h"

#include "base/fault.h"

namespace kv {

namespace {

constexpr int kLastGroupedSlot = 210;

}  // namespace

SubstitutionTable::SubstitutionTable(const TextureNames& sourceNames,
                                     RandomSource& randomSource, Clock& clock)
    : sourceNames_(sourceNames), randomSource_(randomSource), clock_(clock) {
  drawable_.fill(true);
  for (int slot = 0; slot < kTextureCount; ++slot) {
    firstSlots_.Add(sourceNames_[slot], slot);
  }
}

void SubstitutionTable::BuildSubstitutionTable(const TextureFilter& isDefined) {
  MarkDrawableNames(isDefined);
  for (const TextureGroup& group : textureGroups) {
    ShuffleGroup(group.first, group.last);
  }
}

void SubstitutionTable::ShuffleGroup(int first, int last) {
  if (first < 0 || first > last || last > kLastGroupedSlot) {
    throw Fault("texture group out of range");
  }
  if (!GroupHasDrawableName(first, last)) {
    // Every draw would be rejected; leaving the slots empty means that the
    // walk writes nothing for them.
    for (int slot = first; slot <= last; ++slot) {
      substituteNames_[slot].clear();
      substitutes_[slot] = nullptr;
    }
    return;
  }
  for (int slot = first; slot <= last; ++slot) {
    randomSource_.ReseedFromClock(clock_);
    substituteNames_[slot] = sourceNames_[DrawSlot(first, last)];
    substitutes_[slot] = substituteNames_[slot].data();
  }
}

void SubstitutionTable::MarkDrawableNames(const TextureFilter& isDefined) {
  for (int slot = 0; slot < kTextureCount; ++slot) {
    drawable_[slot] = !isDefined || isDefined(sourceNames_[slot]);
  }
}

bool SubstitutionTable::GroupHasDrawableName(int first, int last) const {
  for (int slot = first; slot <= last; ++slot) {
    if (drawable_[slot]) return true;
  }
  return false;
}

int SubstitutionTable::DrawSlot(int first, int last) {
  // The original numbered the slots from 1, drew over 1 to last + 1 and
  // rejected what fell below the group, without re-seeding, 26.5 draws a
  // slot on average for the door stops; kept on purpose, since every later
  // draw depends on how many this took.
  for (;;) {
    const int r = DrawnSlot(randomSource_.NextRandom(), last + 1) - 1;
    if (r >= first && r <= last && drawable_[r]) return r;
  }
}

}  // namespace kv
