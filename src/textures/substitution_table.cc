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

void SubstitutionTable::BuildSubstitutionTable(const TextureFilter& isDrawable,
                                               const TextureSizeOf& sizeOf) {
  MarkDrawableNames(isDrawable, sizeOf);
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
      substitutes_[slot] = nullptr;
      continue;
    }
    // Kept from the original (reseed): the draw is re-seeded from the time
    // of day before every name, so runs in the same hundredth of a second
    // draw alike.
    randomSource_.ReseedFromClock(clock_);
    substituteNames_[slot] = sourceNames_[DrawSlot(first, last, slot)];
    substitutes_[slot] = substituteNames_[slot].data();
  }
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
