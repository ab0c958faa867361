/*
 * Fills and empties the index: names of 8 bytes go into the probed table, others into a list
 * searched in order, and a name already held changes nothing.
 */
#include "textures/first_slot_index.h"

#include "base/fault.h"

namespace kv {

void FirstSlotIndex::Clear() {
  buckets_.fill(Bucket{});
  words_ = 0;
  others_.clear();
}

void FirstSlotIndex::Add(std::string_view name, int slot) {
  if (slot < 0) throw Fault("a name's slot must be 0 or more");
  if (Find(name)) return;
  if (name.size() != kWordLength) {
    others_.emplace_back(name, slot);
    return;
  }
  // At most 256 of the 1024 buckets ever fill, so each probe meets an empty one and ends.
  if (words_ == kCapacity) throw Fault("too many texture names to index");
  const std::uint64_t word = WordOf(name);
  std::size_t i = BucketOf(word);
  while (buckets_[i].slot != kEmpty) i = (i + 1) % kBuckets;
  buckets_[i] = {word, slot};
  ++words_;
}

std::optional<int> FirstSlotIndex::FindByScan(std::string_view name) const {
  for (const auto& [other, slot] : others_) {
    if (other == name) return slot;
  }
  return std::nullopt;
}

}  // namespace kv
