// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_DISPLACED_NAME_HASH_H_
#define KVELLAN6_TEXTURES_DISPLACED_NAME_HASH_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kv {

// A perfect hash of a set of texture names, each read as one 64-bit word,
// whose memory grows with the names, not their square: a megawad's
// thousands of textures in a few hundred KiB. A first multiply-shift puts
// each name in a small group, and every group has a displacement, chosen
// so that the second multiply-shift of each name, taken exclusive-or with
// its group's displacement, gives every name a bucket of its own. A field
// is found, or known to be no name, by two multiplies, two loads and one
// compare, and no probe of a second bucket. NameHash, one multiply and one
// load, takes the place of this where its buckets stay few.
class DisplacedNameHash {
 public:
  // Searches once for the multipliers and the displacements; a word may
  // repeat. The same words, in any order, always give the same hash, so
  // that runs stay repeatable. Throws Fault where no search succeeds.
  explicit DisplacedNameHash(std::span<const std::uint64_t> words);

  std::size_t bucketCount() const { return std::size_t{1} << bucketBits_; }

  std::size_t BucketOf(std::uint64_t word) const {
    const auto group =
        static_cast<std::size_t>((word * groupMultiplier_) >> groupShift_);
    return static_cast<std::size_t>((word * multiplier_) >> bucketShift_) ^
           displacements_[group];
  }

  // A word that falls into another bucket than bucket, so that no word that
  // falls into bucket equals it: what a bucket holds that no field may match.
  std::uint64_t WordOutside(std::size_t bucket) const {
    return bucket == bucketOfZero_ ? wordElsewhere_ : 0;
  }

 private:
  bool Displace(std::span<const std::uint64_t> names,
                std::vector<std::uint32_t>& takenBy, std::uint32_t candidate);

  std::uint64_t groupMultiplier_ = 1;
  std::uint64_t multiplier_ = 1;
  int groupShift_ = 63;
  int bucketBits_ = 1;
  int bucketShift_ = 63;
  std::vector<std::uint32_t> displacements_;
  std::size_t bucketOfZero_ = 0;
  std::uint64_t wordElsewhere_ = 0;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_DISPLACED_NAME_HASH_H_
